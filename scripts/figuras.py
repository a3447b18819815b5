#!/usr/bin/env python3
"""Contact sheet of the pictures the tests write.

  figuras.py lista <raiz>             prints, a line per library, the library and a
                                      gtest filter of its tests that write pictures
  figuras.py hoja <raiz> <build>...   writes <build>/figuras/index.html

A picture is matched to the test whose body names its file (or the fixed part
of a name built at run time); the line under each picture is the test's own
comment, or the line of scripts/figuras.txt for that file when there is one.
Pictures are grouped by the test folder (the library).
"""
import html
import os
import re
import sys

RE_TEST = re.compile(r'^TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)', re.M)
RE_PNG = re.compile(r'"([^"\n]*?)\.png"', re.I)
RE_LITERAL = re.compile(r'"([A-Za-z0-9_\-]+)"')


def pruebas(raiz):
    """(library, 'Suite.Name', comment, [name pieces]) of every test whose body names a picture."""
    carpeta = os.path.join(raiz, 'tests')
    salida = []
    for lib in sorted(os.listdir(carpeta)):
        d = os.path.join(carpeta, lib)
        if not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if not f.endswith('.cpp'):
                continue
            texto = open(os.path.join(d, f), encoding='latin-1').read()
            marcas = list(RE_TEST.finditer(texto))
            for i, m in enumerate(marcas):
                fin = marcas[i + 1].start() if i + 1 < len(marcas) else len(texto)
                cuerpo = texto[m.start():fin]
                nombres = [n for n in RE_PNG.findall(cuerpo)]
                # Pieces of names built at run time ("pluton_" + H + ".png").
                nombres += [n for n in RE_LITERAL.findall(cuerpo) if len(n) >= 6 or (len(n) >= 4 and n[-1] in '_-')]
                if 'GuardarPNG' not in cuerpo and not nombres:
                    continue
                # The comment lines right above the test.
                antes = texto[:m.start()].rstrip('\n').split('\n')
                comentario = []
                while antes and antes[-1].lstrip().startswith('//'):
                    linea = antes.pop().lstrip()[2:].strip()
                    if linea and not linea.startswith('--'):  # section rulers say nothing of the picture
                        comentario.insert(0, linea)
                salida.append((lib, m.group(1) + '.' + m.group(2), ' '.join(comentario), nombres))
    return salida


def descripciones(raiz):
    r = {}
    ruta = os.path.join(raiz, 'scripts', 'figuras.txt')
    if os.path.exists(ruta):
        for linea in open(ruta, encoding='utf-8'):
            if '\t' in linea and not linea.startswith('#'):
                nombre, texto = linea.rstrip('\n').split('\t', 1)
                r[nombre.strip()] = texto.strip()
    return r


def lista(raiz):
    # Each library's tests run as one program, so the picture tests are picked
    # inside it by a filter rather than by ctest.
    por_libreria = {}
    for lib, nombre, _, _ in pruebas(raiz):
        por_libreria.setdefault(lib, set()).add(nombre)
    for lib in sorted(por_libreria):
        print(lib + ' ' + ':'.join(sorted(por_libreria[lib])))


def hoja(raiz, carpetas):
    build = carpetas[0]
    destino = os.path.join(build, 'figuras')
    os.makedirs(destino, exist_ok=True)
    tests = pruebas(raiz)
    extra = descripciones(raiz)
    vistas = {}
    for c in carpetas:
        for dirpath, dirnames, files in os.walk(c):
            if os.path.abspath(dirpath).startswith(os.path.abspath(destino)):
                continue
            dirnames[:] = [d for d in dirnames if d not in ('CMakeFiles', 'figuras')]
            for f in files:
                if f.lower().endswith('.png'):
                    ruta = os.path.join(dirpath, f)
                    vistas.setdefault(f, ruta)  # one picture per name: the first found
    grupos = {}
    for f, ruta in sorted(vistas.items()):
        base = f[:-4]
        elegido = None
        # The test that names the file whole, else one that names its fixed first part.
        for exacto in (True, False):
            for lib, nombre, comentario, piezas in tests:
                for p in piezas:
                    fijo = p.split('/')[-1]
                    if (exacto and base == fijo) or (not exacto and len(fijo) >= 4 and base.startswith(fijo)):
                        elegido = (lib, nombre, comentario)
                        break
                if elegido:
                    break
            if elegido:
                break
        lib, nombre, comentario = elegido or ('(sin prueba)', '', '')
        linea = extra.get(f, comentario) or '(sin descripcion)'
        grupos.setdefault(lib, []).append((f, ruta, nombre, linea))
    partes = ['<!DOCTYPE html><html><head><meta charset="utf-8"><title>Figuras de las pruebas</title>',
              '<style>body{font-family:sans-serif;margin:1em}figure{display:inline-block;width:330px;'
              'vertical-align:top;margin:6px;border:1px solid #ccc;padding:4px}img{max-width:320px;'
              'max-height:320px;display:block;margin:auto}figcaption{font-size:12px}'
              'code{font-size:11px}</style></head><body>',
              '<h1>Figuras de las pruebas</h1><p>%d figuras. Pulse una para verla entera.</p>' % len(vistas)]
    for lib in sorted(grupos):
        partes.append('<h2>%s</h2>' % html.escape(lib))
        for f, ruta, nombre, linea in grupos[lib]:
            rel = os.path.relpath(ruta, destino)
            partes.append('<figure><a href="%s"><img src="%s" loading="lazy"></a><figcaption><b>%s</b><br>'
                          '<code>%s</code><br>%s</figcaption></figure>'
                          % (html.escape(rel), html.escape(rel), html.escape(f), html.escape(nombre),
                             html.escape(linea)))
    partes.append('</body></html>')
    with open(os.path.join(destino, 'index.html'), 'w', encoding='utf-8') as s:
        s.write('\n'.join(partes))
    print(os.path.join(destino, 'index.html'), len(vistas), 'figuras')


if __name__ == '__main__':
    if len(sys.argv) >= 3 and sys.argv[1] == 'lista':
        lista(sys.argv[2])
    elif len(sys.argv) >= 4 and sys.argv[1] == 'hoja':
        hoja(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)
