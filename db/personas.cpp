// Spanish names and identity numbers of the demo patients and staff.
#include <cmath>

#include "demodatos.h"

namespace demo {

// Two draws of Real become one normally distributed value by the Box–Muller transform. sqrt(-2 ln
// u1) gives the radius and cos(2π u2) the angle. Only the cosine half is used, so each call
// consumes two draws and returns media plus desviacion times a standard normal.
double Azar::Normal(double media, double desviacion) {
  double u1 = Real(), u2 = Real();
  // log(0) would make the radius infinite. With this floor the largest radius is sqrt(-2 ln 1e-12)
  // ≈ 7.43, so a result never lies more than about 7.43 deviations from media.
  if (u1 < 1e-12) u1 = 1e-12;
  // 6.283185307179586 is 2π.
  return media + desviacion * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// The static local is built once, on the first call, and the returned reference stays valid for
// the rest of the program. Compound names such as "José Antonio" are single entries, so one pick
// can yield two words.
const std::vector<const char*>& NombresHombre() {
  static const std::vector<const char*> v = {
      "Antonio", "José", "Manuel", "Francisco", "David", "Juan", "Javier", "Daniel", "José Antonio",
      "Francisco Javier", "Carlos", "Jesús", "Alejandro", "Miguel", "José Luis", "Rafael", "Pedro",
      "Ángel", "Pablo", "Sergio", "Fernando", "Jorge", "Luis", "Alberto", "Álvaro", "Adrián", "Diego",
      "Raúl", "Iván", "Rubén", "Enrique", "Óscar", "Ramón", "Andrés", "Joaquín", "Íñigo", "Hugo", "Mario"};
  return v;
}

// Built once and shared in the same way as NombresHombre. Many entries are compound, such as
// "María Carmen".
const std::vector<const char*>& NombresMujer() {
  static const std::vector<const char*> v = {
      "María Carmen", "María", "Carmen", "Ana María", "Josefa", "Isabel", "Laura", "María Pilar",
      "María Dolores", "Lucía", "Cristina", "Marta", "María José", "Francisca", "Antonia", "Dolores",
      "Sara", "Paula", "Elena", "María Teresa", "Raquel", "Rosa María", "Pilar", "Manuela", "Concepción",
      "Mercedes", "Beatriz", "Nuria", "Silvia", "Julia", "Irene", "Patricia", "Rocío", "Andrea", "Begoña",
      "Nerea", "Ainhoa", "Montserrat"};
  return v;
}

// Built once on first use, like the name lists; callers index into it and must stay below its
// size.
const std::vector<const char*>& Apellidos() {
  static const std::vector<const char*> v = {
      "García", "Rodríguez", "González", "Fernández", "López", "Martínez", "Sánchez", "Pérez", "Gómez",
      "Martín", "Jiménez", "Ruiz", "Hernández", "Díaz", "Moreno", "Muñoz", "Álvarez", "Romero", "Alonso",
      "Gutiérrez", "Navarro", "Torres", "Domínguez", "Vázquez", "Ramos", "Gil", "Ramírez", "Serrano",
      "Blanco", "Molina", "Morales", "Suárez", "Ortega", "Delgado", "Castro", "Ortiz", "Rubio", "Marín",
      "Sanz", "Núñez", "Iglesias", "Medina", "Garrido", "Cortés", "Castillo", "Santos", "Lozano", "Guerrero",
      "Cano", "Prieto", "Méndez", "Cruz", "Calvo", "Gallego", "Vidal", "León", "Márquez", "Herrera", "Peña",
      "Flores", "Cabrera", "Campos", "Vega", "Fuentes", "Carrasco", "Diez", "Caballero", "Reyes", "Nieto",
      "Aguilar", "Pascual", "Santana", "Herrero", "Montero", "Lorenzo", "Hidalgo", "Giménez", "Ibáñez",
      "Ferrer", "Durán", "Santiago", "Benítez", "Mora", "Vicente", "Vargas", "Arias", "Carmona", "Crespo",
      "Román", "Pastor", "Soto", "Sáez", "Velasco", "Moya", "Soler", "Parra", "Esteban", "Bravo", "Gallardo",
      "Rojas", "Echeverría", "Zubiaurre", "Oliveira", "Castaño"};
  return v;
}

// Eight zero-padded digits followed by the table letter at index numero % 23. For example,
// 12345678 % 23 = 14, which picks 'Z', giving "12345678Z".
std::string Dni(uint32_t numero) {
  static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
  // Reducing below 10^8 keeps %08u at exactly eight characters, so buf (16) always holds them, the
  // letter and the terminator. The letter is taken from the reduced number.
  numero %= 100000000u;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08u%c", numero, kLetras[numero % 23]);
  return buf;
}

}  // namespace demo
