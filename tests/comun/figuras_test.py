#!/usr/bin/env python3
"""The contact sheet script (scripts/figuras.py): which tests it runs for their
pictures, and a sheet that shows every picture written, once, under its test,
with its line, failing on a picture that has none."""
import contextlib
import fnmatch
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import figuras  # noqa: E402


def escribir(ruta, texto, modo='w'):
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, modo) as f:
        f.write(texto)


AYUDA_H = '''
struct Pagina : ::testing::Test {
    template <class Dibujo>
    void GuardarPagina(const std::string& nombre, Dibujo dibujar, const Holguras& h = {}) {
        EXPECT_TRUE(lienzo->GuardarPNG(nombre + ".png"));
    }
};
'''

PRUEBAS_CPP = r'''
#include "ayuda.h"
namespace {
void Retratar(QWidget* w) { w->grab().save(ruta); }
void Ventana() { if (x) { Retratar(w); } }

// Page of the dispersion.
TEST_F(Pagina, Dispersion) {
    GuardarPagina("dispersion", [&](TDispositivo& d) { Dibujar(d); });
}

// Only checks a sum; "a { brace in a text" and
// a second comment line.
TEST(Suma, Sola) {
    EXPECT_EQ(Sumar("{", 1), 2);
}

TEST(Ventanas, Principal) {
    Ventana();
}

TEST_P(Modos, Cada) { DescribirFigura("El modo"); Guardar(); }
}  // namespace
'''


class Lista(unittest.TestCase):
    def test_picks_the_tests_that_save_a_picture_themselves_or_through_a_helper(self):
        with tempfile.TemporaryDirectory() as raiz:
            escribir(os.path.join(raiz, 'tests', 'lib', 'CMakeLists.txt'), '')
            escribir(os.path.join(raiz, 'tests', 'lib', 'ayuda.h'), AYUDA_H)
            escribir(os.path.join(raiz, 'tests', 'lib', 'pruebas.cpp'), PRUEBAS_CPP)
            salida = io.StringIO()
            with contextlib.redirect_stdout(salida):
                figuras.lista(raiz)
            self.assertEqual(salida.getvalue(), 'lib */Modos.Cada/*:Pagina.Dispersion:Ventanas.Principal\n')
            p = figuras.pruebas(raiz, 'lib')
            self.assertEqual(p['Pagina.Dispersion'][0], 'Page of the dispersion.')
            self.assertEqual(p['Suma.Sola'][0], 'Only checks a sum; "a { brace in a text" and a second comment line.')

    def test_run_time_names_of_parameterised_and_typed_tests(self):
        for corrido, fuente in [('Suite.Nombre', 'Suite.Nombre'), ('Todos/Modos.Cada/3', 'Modos.Cada'),
                                ('Tipos/0.Suma', 'Tipos.Suma')]:
            self.assertEqual(figuras.nombre_de_fuente(corrido), fuente)

    def test_the_filter_picks_every_run_of_a_parameterised_or_typed_test(self):
        # GoogleTest's filter matches the run-time name whole, '*' as any text.
        for macro, fuente, corridos in [('TEST_F', 'Suite.Nombre', ['Suite.Nombre']),
                                        ('TEST_P', 'Modos.Cada', ['Todos/Modos.Cada/0', 'Todos/Modos.Cada/12']),
                                        ('TYPED_TEST', 'Tipos.Suma', ['Tipos/0.Suma']),
                                        ('TYPED_TEST_P', 'Tipos.Suma', ['Enteros/Tipos/1.Suma'])]:
            for corrido in corridos:
                self.assertTrue(fnmatch.fnmatchcase(corrido, figuras.patron(macro, fuente)), (macro, corrido))
            self.assertFalse(fnmatch.fnmatchcase('Otra.Prueba', figuras.patron(macro, fuente)))


class Hoja(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.raiz = os.path.join(self.dir.name, 'fuente')
        self.build = os.path.join(self.dir.name, 'build')
        escribir(os.path.join(self.raiz, 'tests', 'lib', 'CMakeLists.txt'), '')
        escribir(os.path.join(self.raiz, 'tests', 'lib', 'ayuda.h'), AYUDA_H)
        escribir(os.path.join(self.raiz, 'tests', 'lib', 'pruebas.cpp'), PRUEBAS_CPP)
        escribir(os.path.join(self.raiz, 'scripts', 'figuras.txt'),
                 '# comment\nceldas/flor.png\tLine from the file\n')
        self.lineas = []

    def tearDown(self):
        self.dir.cleanup()

    def figura(self, rel, prueba, dicho='', contenido=None):
        ruta = os.path.join(self.build, rel)
        escribir(ruta, contenido or rel, 'w')
        self.lineas.append('%s\tlib\t%s\t%s\n' % (ruta, prueba, dicho))

    def hoja(self):
        escribir(os.path.join(self.build, 'figuras', 'lista.txt'), ''.join(self.lineas))
        errores = io.StringIO()
        with contextlib.redirect_stderr(errores), contextlib.redirect_stdout(io.StringIO()):
            codigo = figuras.hoja(self.raiz, self.build)
        with open(os.path.join(self.build, 'figuras', 'index.html'), encoding='utf-8') as f:
            pagina = f.read()
        return codigo, pagina, errores.getvalue()

    def test_every_picture_once_under_its_test_with_its_line(self):
        self.figura('figuras_armonicas/a.png', 'Pagina.Dispersion', 'Said by the test')
        self.figura('flor.png', 'Pagina.Dispersion')
        self.figura('celdas/flor.png', 'Ventanas.Principal')
        self.figura('dos.png', 'Suma.Sola', 'First writer')
        self.figura('dos.png', 'Pagina.Dispersion', 'Last writer')
        self.figura('igual_1.png', 'Modos/Modos.Cada/0', 'One mode', contenido='same bytes')
        self.figura('igual_2.png', 'Pagina.Dispersion', 'Same page', contenido='same bytes')
        self.lineas.append('%s\tlib\tPagina.Dispersion\tRemoved scratch picture\n'
                           % os.path.join(self.build, 'tmp', 'ido.png'))
        codigo, pagina, errores = self.hoja()
        self.assertEqual(codigo, 0, errores)
        # The sibling of the sheet's own folder is shown; both flor.png, each with its own line.
        for rel, linea in [('figuras_armonicas/a.png', 'Said by the test'), ('flor.png', 'Page of the dispersion.'),
                           ('celdas/flor.png', 'Line from the file'), ('dos.png', 'Last writer'),
                           ('igual_1.png', 'One mode')]:
            self.assertIn('<b>%s</b><br>%s' % (rel, linea), pagina)
        self.assertEqual(pagina.count('<figure>'), 5)
        self.assertIn('Igual a igual_2.png (lib Pagina.Dispersion): Same page', pagina)
        self.assertNotIn('ido.png', pagina)
        self.assertIn('dos.png was written by 2 tests', errores)
        # Under the test that wrote it: the test's heading comes before its pictures.
        self.assertLess(pagina.index('<h3>Ventanas.Principal</h3>'), pagina.index('<b>celdas/flor.png</b>'))

    def test_a_picture_without_a_line_fails_the_sheet_naming_it(self):
        self.figura('con.png', 'Pagina.Dispersion')
        self.figura('ventana.png', 'Ventanas.Principal')
        self.figura('suelta.png', '')
        escribir(os.path.join(self.build, 'vieja.png'), 'old')
        codigo, pagina, errores = self.hoja()
        self.assertEqual(codigo, 1)
        self.assertIn('2 pictures have no description', errores)
        self.assertIn('ventana.png\tlib Ventanas.Principal', errores)
        self.assertIn('suelta.png\tlib (outside any test)', errores)
        self.assertIn('(sin descripción)', pagina)
        self.assertIn('1 pictures in the build folder were not written by this run', errores)
        self.assertIn('vieja.png', errores)
        self.assertIn('scripts/figuras.txt describes pictures this run did not write: celdas/flor.png', errores)

    def test_pictures_of_one_test_under_one_line_are_pointed_out(self):
        self.figura('espiral_0.png', 'Pagina.Dispersion')
        self.figura('espiral_1.png', 'Pagina.Dispersion')
        codigo, _, errores = self.hoja()
        self.assertEqual(codigo, 0)
        self.assertIn('lib Pagina.Dispersion: 2 pictures share one line', errores)


if __name__ == '__main__':
    unittest.main()
