#!/usr/bin/env python3
"""Draws the portal's icons into site/public/images/ (GIF and PNG).

The icons are simple shapes on a 24-unit grid, rendered with 4x4
supersampling. GIFs get a palette, their edges blended on white and the
untouched background transparent; PNGs keep a real alpha channel. Only the
standard library is used. Run: python3 site/imagenes/dibuja.py
"""
import math
import os
import struct
import zlib

SALIDA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "public", "images")
MUESTREO = 4


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


AZUL = rgb("#1f6fb2")
TEAL = rgb("#12897a")
ROJO = rgb("#d64545")
NARANJA = rgb("#ef8a17")
VERDE = rgb("#2e9d4f")
AZULEST = rgb("#2f6fd0")
GRIS = rgb("#5b6b7a")
GRISCLARO = rgb("#c9d3dc")
BLANCO = (255, 255, 255)
MORADO = rgb("#6a4fc4")
PIZARRA = rgb("#44617b")
VIOLETA = rgb("#8a4fb8")
AMARILLO = rgb("#f2c230")

# ---- shapes: functions of a point on the 24-unit grid -> inside or not ----


def circulo(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def anillo(cx, cy, r, w):
    return lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2


def rect(x0, y0, x1, y1, r=0.0):
    def f(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        if r <= 0:
            return True
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return f


def linea(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    l2 = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / l2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return f


def trazo(puntos, w):
    partes = [linea(*puntos[i], *puntos[i + 1], w) for i in range(len(puntos) - 1)]
    return lambda x, y: any(p(x, y) for p in partes)


def poligono(puntos):
    def f(x, y):
        dentro = False
        n = len(puntos)
        for i in range(n):
            xa, ya = puntos[i]
            xb, yb = puntos[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                dentro = not dentro
        return dentro
    return f


def menos(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def union(*formas):
    return lambda x, y: any(f(x, y) for f in formas)


# ---- rendering ----


def dibuja(tam, capas):
    """capas: list of (shape, colour). Returns rows of RGBA floats."""
    esc = 24.0 / tam
    img = [[(0.0, 0.0, 0.0, 0.0) for _ in range(tam)] for _ in range(tam)]
    for forma, color in capas:
        for py in range(tam):
            fila = img[py]
            for px in range(tam):
                n = 0
                for sy in range(MUESTREO):
                    y = (py + (sy + 0.5) / MUESTREO) * esc
                    for sx in range(MUESTREO):
                        if forma((px + (sx + 0.5) / MUESTREO) * esc, y):
                            n += 1
                if n == 0:
                    continue
                a = n / (MUESTREO * MUESTREO)
                r, g, b, a0 = fila[px]
                ao = a + a0 * (1 - a)
                mezcla = [(color[i] * a + (r, g, b)[i] * a0 * (1 - a)) / ao for i in range(3)]
                fila[px] = (mezcla[0], mezcla[1], mezcla[2], ao)
    return img


def png(ruta, img):
    tam = len(img)
    crudo = b"".join(
        b"\x00" + bytes(int(round(c)) for p in fila for c in (p[0], p[1], p[2], p[3] * 255)) for fila in img)

    def trozo(tipo, datos):
        return struct.pack(">I", len(datos)) + tipo + datos + struct.pack(">I", zlib.crc32(tipo + datos) & 0xFFFFFFFF)
    with open(ruta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(trozo(b"IHDR", struct.pack(">IIBBBBB", tam, tam, 8, 6, 0, 0, 0)))
        f.write(trozo(b"IDAT", zlib.compress(crudo, 9)))
        f.write(trozo(b"IEND", b""))


def lzw(indices, minimo):
    limpia, fin = 1 << minimo, (1 << minimo) + 1
    bits, nbits, salida = 0, 0, bytearray()

    def emite(codigo, ancho):
        nonlocal bits, nbits
        bits |= codigo << nbits
        nbits += ancho
        while nbits >= 8:
            salida.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def inicial():
        return {(i,): i for i in range(limpia)}
    tabla, siguiente, ancho = inicial(), fin + 1, minimo + 1
    emite(limpia, ancho)
    actual = ()
    for i in indices:
        prueba = actual + (i,)
        if prueba in tabla:
            actual = prueba
            continue
        emite(tabla[actual], ancho)
        if siguiente < 4096:
            tabla[prueba] = siguiente
            siguiente += 1
            if siguiente > (1 << ancho) and ancho < 12:
                ancho += 1
        else:
            emite(limpia, ancho)
            tabla, siguiente, ancho = inicial(), fin + 1, minimo + 1
        actual = (i,)
    if actual:
        emite(tabla[actual], ancho)
    emite(fin, ancho)
    if nbits:
        salida.append(bits & 0xFF)
    return bytes(salida)


def gif(ruta, img, fondo=BLANCO):
    tam = len(img)
    colores, indices = {}, []
    paso = 1
    while True:
        colores.clear()
        indices.clear()
        for fila in img:
            for r, g, b, a in fila:
                if a < 0.02:
                    indices.append(0)
                    continue
                c = tuple(min(255, int(round((v * a + fondo[k] * (1 - a)) / paso) * paso))
                          for k, v in enumerate((r, g, b)))
                if c not in colores:
                    colores[c] = len(colores) + 1
                indices.append(colores[c])
        if len(colores) < 255:
            break
        paso *= 2
    n = len(colores) + 1
    bitsTabla = max(1, math.ceil(math.log2(n)))
    paleta = [(255, 255, 255)] + sorted(colores, key=colores.get)
    paleta += [(0, 0, 0)] * ((1 << bitsTabla) - len(paleta))
    minimo = max(2, bitsTabla)
    with open(ruta, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", tam, tam, 0x80 | (bitsTabla - 1), 0, 0))
        f.write(bytes(c for p in paleta for c in p))
        f.write(b"\x21\xf9\x04\x01\x00\x00\x00\x00")  # index 0 transparent
        f.write(b"\x2c" + struct.pack("<HHHHB", 0, 0, tam, tam, 0))
        datos = lzw(indices, minimo)
        f.write(bytes([minimo]))
        for i in range(0, len(datos), 255):
            bloque = datos[i:i + 255]
            f.write(bytes([len(bloque)]) + bloque)
        f.write(b"\x00\x3b")


# ---- glyphs on the 24-unit grid ----


def lupa(color, w=2.4):
    return [(anillo(10, 10, 6, w), color), (linea(14.5, 14.5, 20.5, 20.5, w + 0.8), color)]


def documento(color, pliegue=GRISCLARO):
    hoja = poligono([(5, 2), (15, 2), (20, 7), (20, 22), (5, 22)])
    return [(hoja, color), (poligono([(15, 2), (20, 7), (15, 7)]), pliegue)]


def tubo(color, liquido):
    return [(rect(9, 2, 15, 4, 0.8), color),
            (union(rect(10, 3, 14, 18), circulo(12, 18, 2)), color),
            (union(rect(10.9, 10, 13.1, 18), circulo(12, 18, 1.1)), liquido)]


def matraz(color):
    return [(poligono([(9.5, 2), (14.5, 2), (14.5, 8), (20.5, 19), (19, 21.5), (5, 21.5), (3.5, 19), (9.5, 8)]), color)]


def baldosa(color, glifo):
    return [(rect(0.5, 0.5, 23.5, 23.5, 5), color)] + glifo


def persona(color):
    return [(circulo(12, 8.5, 4), color), (menos(circulo(12, 23, 9), rect(0, 21, 24, 24)), color)]


def edificio(color, ventana):
    capas = [(rect(5, 4, 19, 20.5, 1), color), (rect(3, 19, 21, 21), color)]
    for cx in (8, 12, 16):
        for cy in (7.5, 11, 14.5):
            capas.append((rect(cx - 1.1, cy - 1.1, cx + 1.1, cy + 1.1), ventana))
    capas.append((rect(10.5, 16.5, 13.5, 21), ventana))
    return capas


def pantalla(color, linea_color):
    return [(rect(2.5, 3.5, 21.5, 17.5, 1.5), color), (rect(4, 5, 20, 16), linea_color),
            (trazo([(5, 11), (8.5, 11), (10, 7.5), (12.5, 14), (14.5, 9.5), (16, 11), (19, 11)], 1.3), color),
            (rect(10.5, 17.5, 13.5, 20), color), (rect(7.5, 19.5, 16.5, 21, 0.7), color)]


def portapapeles(color, fondo):
    return [(rect(4.5, 4, 19.5, 22, 1.8), color), (rect(6.5, 6, 17.5, 20, 0.8), fondo),
            (rect(8.5, 2, 15.5, 6.5, 1.2), color),
            (linea(12, 9.5, 12, 17, 2.2), color), (linea(8.2, 13.2, 15.8, 13.2, 2.2), color)]


def descarga(color):
    return documento(color, rgb("#a8dcd3")) + [
        (linea(12.5, 9, 12.5, 16.5, 2.2), BLANCO),
        (poligono([(8.5, 14), (16.5, 14), (12.5, 19)]), BLANCO)]


def iconos():
    r = {}
    # Main menu: white glyphs on coloured tiles.
    r["consultabig.gif"] = (48, baldosa(AZUL, [(anillo(10.5, 10.5, 5, 2.2), BLANCO), (linea(14, 14, 18.5, 18.5, 3), BLANCO)]))
    r["estadobig.gif"] = (48, baldosa(TEAL, [(poligono([(7, 4), (14, 4), (17.5, 7.5), (17.5, 20), (7, 20)]), BLANCO),
                                             (linea(12.2, 8, 12.2, 14.5, 2), TEAL),
                                             (poligono([(8.8, 12.5), (15.6, 12.5), (12.2, 16.8)]), TEAL)]))
    r["monitorbig.gif"] = (48, baldosa(MORADO, [(rect(4, 5, 20, 16.5, 1.2), BLANCO), (rect(5.5, 6.5, 18.5, 15), MORADO),
                                                (trazo([(6.5, 11), (9, 11), (10.3, 8), (12.3, 13.5), (14, 9.5), (15.2, 11), (17.5, 11)], 1.2), BLANCO),
                                                (rect(10.8, 16.5, 13.2, 18.5), BLANCO), (rect(8, 18.3, 16, 19.5, 0.6), BLANCO)]))
    r["peticionesbig.gif"] = (48, baldosa(NARANJA, [(rect(6, 5.5, 18, 20, 1.5), BLANCO), (rect(9, 4, 15, 7.5, 1), BLANCO),
                                                    (rect(9.6, 4.6, 14.4, 6.9, 0.6), NARANJA),
                                                    (linea(12, 9.5, 12, 16.5, 2), NARANJA), (linea(8.5, 13, 15.5, 13, 2), NARANJA)]))
    r["labobig.gif"] = (48, baldosa(VERDE, [(poligono([(10, 4), (14, 4), (14, 9), (18.5, 17.5), (17.2, 19.5), (6.8, 19.5), (5.5, 17.5), (10, 9)]), BLANCO),
                                            (poligono([(8.2, 14), (15.8, 14), (17.3, 17.4), (16.5, 18.4), (7.5, 18.4), (6.7, 17.4)]), rgb("#9fd8b0")),
                                            (rect(9, 3.2, 15, 4.6, 0.6), BLANCO)]))
    r["centrosbig.gif"] = (48, baldosa(PIZARRA, [(rect(6.5, 5, 17.5, 18.5, 0.8), BLANCO), (rect(4.5, 18, 19.5, 19.5, 0.5), BLANCO)]
                                       + [(rect(cx - 1, cy - 1, cx + 1, cy + 1), PIZARRA) for cx in (9.5, 14.5) for cy in (8, 11.5)]
                                       + [(rect(10.8, 14.5, 13.2, 18.5), PIZARRA)]))
    r["usrbig.gif"] = (48, baldosa(VIOLETA, [(circulo(12, 9, 3.6), BLANCO),
                                             (menos(circulo(12, 21.5, 7.5), rect(0, 19, 24, 24)), BLANCO)]))
    # Page buttons.
    r["consulta.gif"] = (22, lupa(AZUL))
    r["salir.gif"] = (22, [(trazo([(13, 4), (5, 4), (5, 20), (13, 20)], 2.2), GRIS),
                           (linea(10, 12, 20, 12, 2.4), ROJO), (poligono([(16, 7.5), (21.5, 12), (16, 16.5)]), ROJO)])
    r["menu.gif"] = (22, [(rect(3, 3, 10.8, 10.8, 1.5), AZUL), (rect(13.2, 3, 21, 10.8, 1.5), AZUL),
                          (rect(3, 13.2, 10.8, 21, 1.5), AZUL), (rect(13.2, 13.2, 21, 21, 1.5), TEAL)])
    r["csv.gif"] = (22, [(rect(3, 3, 21, 21, 2), VERDE), (rect(5, 8, 19, 19), BLANCO)]
                    + [(rect(5, y, 19, y + 0.9), VERDE) for y in (11.2, 14.6)]
                    + [(rect(x, 8, x + 0.9, 19), VERDE) for x in (9.5, 14)])
    r["pdf.gif"] = (22, documento(ROJO, rgb("#f2b3b3")) + [(rect(7, 11, 18, 12.4), BLANCO), (rect(7, 14, 18, 15.4), BLANCO),
                                                          (rect(7, 17, 14, 18.4), BLANCO)])
    r["pdf2.gif"] = (22, documento(AZUL, rgb("#b8d3ea")) + [(trazo([(7, 18), (10, 13), (13, 15.5), (17.5, 9.5)], 1.6), BLANCO)])
    r["borrar.gif"] = (22, [(rect(4, 5, 20, 7, 0.8), ROJO), (rect(9, 2.8, 15, 5.5, 1), ROJO),
                            (poligono([(5.5, 8), (18.5, 8), (17.3, 21.5), (6.7, 21.5)]), ROJO)]
                       + [(linea(x, 10.5, x, 19, 1.2), BLANCO) for x in (9.5, 12, 14.5)])
    r["crear.gif"] = (22, [(circulo(12, 12, 10), VERDE), (linea(12, 6.5, 12, 17.5, 2.6), BLANCO), (linea(6.5, 12, 17.5, 12, 2.6), BLANCO)])
    r["modificar.gif"] = (22, [(poligono([(16, 3), (21, 8), (9, 20), (4, 20), (4, 15)]), AZUL),
                               (poligono([(16, 3), (21, 8), (18.5, 10.5), (13.5, 5.5)]), rgb("#7fb0da")),
                               (poligono([(4, 15), (9, 20), (4, 20)]), AMARILLO)])
    r["activar.gif"] = (22, [(circulo(12, 12, 10), VERDE), (trazo([(6.8, 12.3), (10.4, 15.8), (17.3, 8.2)], 2.6), BLANCO)])
    r["desactivar.gif"] = (22, [(anillo(12, 12, 8.5, 3), ROJO), (linea(6.2, 17.8, 17.8, 6.2, 3), ROJO)])
    r["peticiones.gif"] = (22, portapapeles(NARANJA, BLANCO))
    r["prueba.gif"] = (20, tubo(AZUL, rgb("#e5484d")))
    r["muestra.gif"] = (20, [(union(circulo(12, 15, 6.5), poligono([(12, 2), (17.6, 12), (6.4, 12)])), ROJO),
                             (circulo(9.8, 15.5, 1.6), rgb("#f3a0a0"))])
    r["perfil.gif"] = (20, [(rect(3, 4, 21, 8, 1), TEAL), (rect(3, 10, 21, 14, 1), TEAL), (rect(3, 16, 21, 20, 1), TEAL)])
    r["micro.gif"] = (22, [(anillo(12, 12, 9, 2), TEAL), (circulo(12, 12, 7.5), rgb("#e3f4f1"))]
                      + [(circulo(x, y, 1.3), VERDE) for x, y in ((9, 9), (14.5, 10), (11, 14.5), (15, 15), (8.5, 13))])
    r["cero.gif"] = (20, [(rect(4, 3, 20, 21, 1.5), AZUL), (rect(6, 3, 7.2, 21), rgb("#7fb0da"))])
    r["uno.gif"] = (20, [(poligono([(2, 6), (9, 6), (11, 8), (22, 8), (22, 20), (2, 20)]), AMARILLO)])
    r["dos.gif"] = (20, [(poligono([(2, 6), (9, 6), (11, 8), (20, 8), (20, 10), (2, 10)]), rgb("#d9a520")),
                         (poligono([(5, 10), (23, 10), (20, 20), (2, 20)]), AMARILLO)])
    r["tres.gif"] = (20, documento(GRIS, GRISCLARO))
    # Analysis states.
    for nombre, color in (("rojo", ROJO), ("azul", AZULEST), ("verde", VERDE), ("naranja", NARANJA)):
        r[nombre + ".gif"] = (14, [(circulo(12, 12, 10), color), (circulo(9, 8.5, 3.2), tuple(min(255, c + 70) for c in color))])
    r["logo.gif"] = (44, [(circulo(12, 12, 11.5), AZUL)] + [(f, BLANCO) for f, _ in matraz(BLANCO)]
                     + [(poligono([(7.7, 14.5), (16.3, 14.5), (19, 19.2), (18.2, 20.3), (5.8, 20.3), (5, 19.2)]), rgb("#7fd1c3"))])
    # The patient's list and the paging arrows (PNG).
    r["ok.png"] = (20, [(circulo(12, 12, 10), VERDE), (trazo([(6.8, 12.3), (10.4, 15.8), (17.3, 8.2)], 2.6), BLANCO)])
    r["ko.png"] = (20, [(circulo(12, 12, 10), ROJO), (linea(8, 8, 16, 16, 2.6), BLANCO), (linea(16, 8, 8, 16, 2.6), BLANCO)])
    r["kok.png"] = (20, [(circulo(12, 12, 10), NARANJA), (linea(12, 12, 12, 6.5, 2.2), BLANCO), (linea(12, 12, 16, 14, 2.2), BLANCO)])
    r["printer.png"] = (20, [(rect(7, 3, 17, 9), GRIS), (rect(3, 8, 21, 17, 2), AZULEST), (rect(7, 14, 17, 21), BLANCO),
                             (rect(7, 14, 17, 21), GRIS), (rect(8.2, 15.2, 15.8, 19.8), BLANCO), (circulo(18, 11, 1), BLANCO)])
    r["Candado.png"] = (20, [(anillo(12, 9, 5, 2.4), GRIS), (rect(4.5, 9.5, 19.5, 21.5, 2), NARANJA), (circulo(12, 14.5, 1.8), BLANCO),
                             (rect(11.2, 15, 12.8, 18.5), BLANCO)])
    r["pdf.png"] = (20, r["pdf.gif"][1])
    for nombre, sentido in (("Anterior.png", -1), ("Siguiente.png", 1), ("aleft.png", -1), ("aright.png", 1)):
        x0, x1 = (14, 9.5) if sentido < 0 else (10, 14.5)
        r[nombre] = (32 if nombre.startswith("a") else 20,
                     [(circulo(12, 12, 11), AZUL), (trazo([(x0, 6.5), (x1, 12), (x0, 17.5)], 2.8), BLANCO)])
    return r


def main():
    os.makedirs(SALIDA, exist_ok=True)
    for nombre, (tam, capas) in sorted(iconos().items()):
        img = dibuja(tam, capas)
        ruta = os.path.join(SALIDA, nombre)
        (png if nombre.endswith(".png") else gif)(ruta, img)
        print(nombre, tam)


if __name__ == "__main__":
    main()
