/* Scripts shared by the portal's pages. Every request after the log-in goes
   out by POST with the session fields of the page's form "vw" (cabecera.htm). */

/* Sends an action with its fields; `nueva` opens the answer in a new tab. */
function vwEnvia(accion, campos, nueva) {
  var base = document.getElementById('vw');
  var f = document.createElement('form');
  f.method = 'post';
  f.action = 'vornaweb';
  if (nueva) f.target = '_blank';
  var todos = {};
  if (base) {
    var ocultos = base.querySelectorAll('input[type="hidden"]');
    for (var i = 0; i < ocultos.length; i++) todos[ocultos[i].name] = ocultos[i].value;
  }
  todos.ACCION = accion;
  for (var k in campos || {}) todos[k] = campos[k];
  for (var n in todos) {
    var e = document.createElement('input');
    e.type = 'hidden';
    e.name = n;
    e.value = todos[n] === undefined || todos[n] === null ? '' : String(todos[n]);
    f.appendChild(e);
  }
  document.body.appendChild(f);
  f.submit();
  return false;
}

/* Buttons of the page header. */
function menu() { return vwEnvia('MENU'); }
function consulta() { return vwEnvia('CONSULTA'); }
function salir() {
  var base = document.getElementById('vw');
  window.location.href = (base && base.getAttribute('data-inicio')) || 'vornaweb';
  return false;
}
function eliminar() { return confirm('¿Desea eliminar la solicitud?'); }

/* A test of a listing: its catalogue entry in a new tab. */
function VisualizaPrueba(codigo) { return vwEnvia('CATALOGO', { CODIGO: codigo }, true); }
function resalta() { var e = window.event; if (e && e.target) e.target.classList.add('resaltada'); }
function unresalta() { var e = window.event; if (e && e.target) e.target.classList.remove('resaltada'); }

/* Date of a date box (yyyy-mm-dd) as the integer yyyymmdd; '' when empty. */
function vwFecha(id) {
  var e = document.getElementById(id);
  return e && e.value ? e.value.replace(/-/g, '') : '';
}
/* Today, dd/mm/yyyy, into the request date box. */
function FechaActual() {
  var e = window.event && window.event.target;
  if (e && !e.value) {
    var d = new Date();
    e.value = ('0' + d.getDate()).slice(-2) + '/' + ('0' + (d.getMonth() + 1)).slice(-2) + '/' + d.getFullYear();
  }
}

document.addEventListener('DOMContentLoaded', function () {
  /* The header's menu button: the menu's own icon. */
  var b = document.querySelectorAll('input[type="image"][onclick="return menu()"]');
  for (var i = 0; i < b.length; i++) b[i].src = '../public/images/menu.gif';
  /* The user's filters: one more choice, no filter, unless one was asked for. */
  var filtros = document.querySelectorAll('select[name="FILTRO"]');
  for (var k = 0; k < filtros.length; k++) {
    var ninguno = document.createElement('option');
    ninguno.value = '*';
    ninguno.textContent = 'Sin filtro';
    var elegido = filtros[k].querySelector('option[selected]');
    filtros[k].insertBefore(ninguno, filtros[k].firstChild);
    if (!elegido) filtros[k].value = '*';
  }
  /* A whole menu row answers a click as its icon does. */
  var filas = document.querySelectorAll('table.menu tr');
  for (var j = 0; j < filas.length; j++) {
    filas[j].addEventListener('click', function (ev) {
      var img = this.querySelector('input[type="image"]');
      if (img && ev.target !== img) img.click();
    });
  }
});
