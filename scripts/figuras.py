#!/usr/bin/env python3
"""Contact sheet of the pictures the tests write.

  figuras.py lista <raiz>            prints, a line per test program, its folder
                                     under tests/ and a gtest filter of its tests
                                     that may write pictures
  figuras.py hoja <raiz> <build>     writes <build>/figuras/index.html from the
                                     list the tests made (<build>/figuras/lista.txt)

The test programs write the list themselves when CARTABEL_FIGURAS names it
(tests/comun/figuras.h): a line per picture written, "path<TAB>folder<TAB>
Suite.Test<TAB>description". So each picture is shown under the test that wrote
it, whatever its name. The line under a picture is what the test said for it
(DescribirFigura), else the line of scripts/figuras.txt for its path under the
build folder, else the comment above the test. A picture with none of these
makes the sheet fail, naming it; so does a list that names no picture.
"""
import hashlib
import html
import os
import re
import sys

LISTA = os.path.join('figuras', 'lista.txt')

RE_TEST = re.compile(r'^\s*(?:TYPED_)?TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)', re.M)
RE_MACRO = re.compile(r'^\s*((?:TYPED_)?TEST(?:_F|_P)?)\(\s*(\w+)\s*,\s*(\w+)\s*\)', re.M)
# What writes a picture in a test: a bitmap's or a window's save, or a description.
RE_GUARDA = re.compile(r'GuardarPNG|\.save\s*\(|\.png"|DescribirFigura', re.I)
RE_LLAMADA = re.compile(r'\b(\w+)\s*(?:<[^<>;{}]*>)?\s*\(')
RE_CABECERA = re.compile(r'(\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(?:const|override|noexcept|final|->\s*[\w:<>]+|\s)*$', re.S)
NO_FUNCION = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'decltype'}


def sin_textos(texto):
    """The text with comments and the insides of literals blanked (same length),
    so that braces are counted as code."""
    s = list(texto)
    i, n = 0, len(texto)

    def blanco(a, b):
        for k in range(a, min(b, n)):
            if s[k] != '\n':
                s[k] = ' '

    while i < n:
        c = texto[i]
        if texto.startswith('//', i):
            j = texto.find('\n', i)
            j = n if j < 0 else j
            blanco(i, j)
            i = j
        elif texto.startswith('/*', i):
            j = texto.find('*/', i + 2)
            j = n if j < 0 else j + 2
            blanco(i, j)
            i = j
        elif c == 'R' and texto.startswith('R"', i) and (i == 0 or not (texto[i - 1].isalnum() or texto[i - 1] == '_')):
            k = texto.find('(', i + 2)
            if k < 0:
                i += 1
                continue
            fin = ')' + texto[i + 2:k] + '"'
            j = texto.find(fin, k)
            j = n if j < 0 else j + len(fin)
            blanco(i + 1, j)
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and texto[j] != c and texto[j] != '\n':
                j += 2 if texto[j] == '\\' else 1
            blanco(i + 1, j)
            i = j + 1
        else:
            i += 1
    return ''.join(s)


def cuerpos(texto):
    """(name, body) of every function and test defined in a source text, a test
    named 'Suite.Name'."""
    limpio = sin_textos(texto)
    salida = []
    pila = []
    for i, c in enumerate(limpio):
        if c == '{':
            # The head: back to the last ; { or } outside parentheses.
            j, nivel = i - 1, 0
            while j >= 0:
                d = limpio[j]
                if d == ')':
                    nivel += 1
                elif d == '(':
                    nivel -= 1
                elif d in ';{}' and nivel <= 0:
                    break
                j -= 1
            cabecera = limpio[j + 1:i]
            m = RE_CABECERA.search(cabecera)
            nombre = m.group(1) if m and m.group(1) not in NO_FUNCION else None
            t = RE_TEST.search(cabecera)
            if t:
                nombre = t.group(1) + '.' + t.group(2)
            pila.append((nombre, i))
        elif c == '}' and pila:
            nombre, inicio = pila.pop()
            if nombre:
                salida.append((nombre, texto[inicio:i + 1]))
    return salida


def comentario_sobre(texto, posicion):
    """The comment lines right above a position, joined; section rulers and the
    closing lines of a block are left out."""
    antes = texto[:posicion].rstrip('\n').split('\n')
    lineas = []
    while antes and antes[-1].lstrip().startswith('//'):
        linea = antes.pop().lstrip()[2:].strip()
        if linea and not linea.startswith('--'):
            lineas.insert(0, linea)
    return ' '.join(lineas)


def carpetas_de_prueba(raiz):
    """Every folder under tests/ that makes a test program, as 'lib' or 'lib/sub'."""
    base = os.path.join(raiz, 'tests')
    salida = []
    for dirpath, dirnames, files in os.walk(base):
        dirnames.sort()
        if 'CMakeLists.txt' in files:
            salida.append(os.path.relpath(dirpath, base).replace(os.sep, '/'))
    return sorted(salida)


def fuentes(raiz, carpeta):
    d = os.path.join(raiz, 'tests', carpeta)
    for f in sorted(os.listdir(d)):
        if f.endswith(('.cpp', '.h')):
            with open(os.path.join(d, f), encoding='latin-1') as a:
                yield f, a.read()


def que_guardan(funciones, conocidas=frozenset()):
    """The names of `funciones` ({name: [bodies]}) that write a picture, themselves
    or through a function that does (one of `conocidas` or of their own)."""
    guardan = {n for n, cs in funciones.items() if any(RE_GUARDA.search(c) for c in cs)}
    while True:
        mas = {n for n, cs in funciones.items() if n not in guardan
               and any(set(RE_LLAMADA.findall(c)) & (guardan | conocidas) for c in cs)}
        if not mas:
            return guardan
        guardan |= mas


def pruebas(raiz, carpeta):
    """{'Suite.Name': (comment above it, may it write a picture)} of a test folder.
    A test may write a picture when its body saves one or calls a function of its
    file or of the folder's headers that does."""
    textos = list(fuentes(raiz, carpeta))
    comunes = {}
    for f, texto in textos:
        if f.endswith('.h'):
            for nombre, cuerpo in cuerpos(texto):
                comunes.setdefault(nombre, []).append(cuerpo)
    guardan_comunes = que_guardan(comunes)
    salida = {}
    for f, texto in textos:
        funciones = {}
        for nombre, cuerpo in cuerpos(texto):
            funciones.setdefault(nombre, []).append(cuerpo)
        guardan = que_guardan(funciones, guardan_comunes)
        for m in RE_TEST.finditer(texto):
            nombre = m.group(1) + '.' + m.group(2)
            salida[nombre] = (comentario_sobre(texto, m.start()), nombre in guardan)
    return salida


def nombre_de_fuente(prueba):
    """'Suite.Name' as written in the source, from GoogleTest's run-time name
    ('Instance/Suite.Name/3' of a parameterised test, 'Suite/0.Name' of a typed one)."""
    suite, _, nombre = prueba.partition('.')
    suite = [p for p in suite.split('/') if not p.isdigit()][-1:] or ['']
    return suite[0] + '.' + nombre.split('/')[0]


def patron(macro, nombre):
    """The gtest filter that picks the runs of a test as written in the source:
    a parameterised test runs as 'Instance/Suite.Name/3', a typed one as
    'Suite/0.Name' (or 'Instance/Suite/0.Name'), and the plain name matches neither."""
    suite, _, prueba = nombre.partition('.')
    if macro == 'TEST_P':
        return '*/%s.%s/*' % (suite, prueba)
    if macro.startswith('TYPED_TEST'):
        return '*%s/*.%s' % (suite, prueba)
    return nombre


def lista(raiz):
    # Each folder's tests run as one program, so its picture tests are picked
    # inside it by a filter rather than by ctest.
    for carpeta in carpetas_de_prueba(raiz):
        macros = {}
        for _, texto in fuentes(raiz, carpeta):
            for m in RE_MACRO.finditer(texto):
                macros[m.group(2) + '.' + m.group(3)] = m.group(1)
        nombres = sorted(n for n, (_, escribe) in pruebas(raiz, carpeta).items() if escribe)
        if nombres:
            print(carpeta + ' ' + ':'.join(patron(macros.get(n, 'TEST'), n) for n in nombres))


def descripciones(raiz):
    """scripts/figuras.txt: {path under the build folder: line}."""
    r = {}
    ruta = os.path.join(raiz, 'scripts', 'figuras.txt')
    if os.path.exists(ruta):
        with open(ruta, encoding='utf-8') as f:
            for linea in f:
                if '\t' in linea and not linea.startswith('#'):
                    nombre, texto = linea.rstrip('\n').split('\t', 1)
                    r[nombre.strip()] = texto.strip()
    return r


def leer_lista(ruta):
    """The pictures of the list in the order first written: {path: [(folder, test, description), ...]}."""
    escritas = {}
    with open(ruta, encoding='utf-8', errors='replace') as f:
        for linea in f:
            partes = linea.rstrip('\n').split('\t')
            if len(partes) != 4 or not partes[0]:
                continue
            escritas.setdefault(os.path.normpath(partes[0]), []).append(tuple(partes[1:]))
    return escritas


def resumen(ruta):
    h = hashlib.md5()
    with open(ruta, 'rb') as f:
        for bloque in iter(lambda: f.read(1 << 16), b''):
            h.update(bloque)
    return h.hexdigest()


def hoja(raiz, build):
    build = os.path.abspath(build)
    destino = os.path.join(build, 'figuras')
    ruta_lista = os.path.join(build, LISTA)
    if not os.path.exists(ruta_lista):
        sys.exit('No list of pictures in %s: run the picture tests with CARTABEL_FIGURAS=%s '
                 '(bash scripts/cartabel.sh figuras does).' % (ruta_lista, ruta_lista))
    escritas = leer_lista(ruta_lista)
    extra = descripciones(raiz)
    comentarios = {c: pruebas(raiz, c) for c in carpetas_de_prueba(raiz)}

    def rel(ruta):
        r = os.path.relpath(ruta, build)
        return ruta if r.startswith('..') else r.replace(os.sep, '/')

    # One entry per path: the picture on disk is the last writer's. Pictures of
    # scratch folders removed since are not there to be shown.
    figuras = []
    notas = []
    for ruta, escritores in escritas.items():
        if not os.path.isfile(ruta):
            continue
        carpeta, prueba, dicho = escritores[-1]
        autores = {(c, p) for c, p, _ in escritores}
        if len(autores) > 1:
            notas.append('%s was written by %d tests; shown under the last, %s' % (rel(ruta), len(autores), prueba))
        comentario = comentarios.get(carpeta, {}).get(nombre_de_fuente(prueba), ('', False))[0] if prueba else ''
        linea = dicho or extra.get(rel(ruta)) or comentario
        figuras.append({'ruta': ruta, 'rel': rel(ruta), 'carpeta': carpeta or '(sin programa)',
                        'prueba': prueba, 'linea': linea, 'iguales': []})
    if not figuras:
        sys.exit('The list %s names no picture that is there: no picture test ran?' % ruta_lista)

    # A picture two tests write alike is shown once, naming both.
    por_resumen = {}
    unicas = []
    for f in figuras:
        primera = por_resumen.setdefault(resumen(f['ruta']), f)
        if primera is f:
            unicas.append(f)
        else:
            primera['iguales'].append(f)

    # Several pictures of one test under one line: the reader cannot tell them apart.
    por_linea = {}
    for f in figuras:
        if f['linea']:
            por_linea.setdefault((f['carpeta'], f['prueba'], f['linea']), []).append(f['rel'])
    for (carpeta, prueba, _), rutas in sorted(por_linea.items()):
        if len(rutas) > 1:
            notas.append('%s %s: %d pictures share one line (%s)' % (carpeta, prueba, len(rutas), ', '.join(rutas)))

    grupos = {}
    for f in unicas:
        grupos.setdefault(f['carpeta'], {}).setdefault(f['prueba'], []).append(f)
    os.makedirs(destino, exist_ok=True)
    partes = ['<!DOCTYPE html><html><head><meta charset="utf-8"><title>Figuras de las pruebas</title>',
              '<style>body{font-family:sans-serif;margin:1em}figure{display:inline-block;width:330px;'
              'vertical-align:top;margin:6px;border:1px solid #ccc;padding:4px}img{max-width:320px;'
              'max-height:320px;display:block;margin:auto}figcaption{font-size:12px}'
              'h3{font-size:14px;font-family:monospace;margin:12px 0 2px}.falta{color:#b00}</style></head><body>',
              '<h1>Figuras de las pruebas</h1><p>%d figuras de %d pruebas. Pulse una para verla entera.</p>'
              % (len(unicas), sum(len(g) for g in grupos.values()))]
    for carpeta in sorted(grupos):
        partes.append('<h2>%s</h2>' % html.escape(carpeta))
        for prueba, lista_figuras in grupos[carpeta].items():
            partes.append('<h3>%s</h3>' % html.escape(prueba or '(fuera de toda prueba)'))
            for f in lista_figuras:
                enlace = html.escape(os.path.relpath(f['ruta'], destino))
                texto = (html.escape(f['linea']) if f['linea']
                         else '<span class="falta">(sin descripción)</span>')
                for o in f['iguales']:
                    texto += '<br><i>Igual a %s (%s %s)%s</i>' % (
                        html.escape(o['rel']), html.escape(o['carpeta']), html.escape(o['prueba']),
                        ': ' + html.escape(o['linea']) if o['linea'] and o['linea'] != f['linea'] else '')
                partes.append('<figure><a href="%s"><img src="%s" loading="lazy"></a><figcaption><b>%s</b><br>%s'
                              '</figcaption></figure>' % (enlace, enlace, html.escape(f['rel']), texto))
    partes.append('</body></html>')
    with open(os.path.join(destino, 'index.html'), 'w', encoding='utf-8') as s:
        s.write('\n'.join(partes))
    print('%s: %d figuras' % (os.path.join(destino, 'index.html'), len(unicas)))

    # Pictures in the build folder this run did not write: left from an older
    # run, or written by a test the filter of `lista` missed.
    escritas_aqui = {os.path.normpath(r) for r in escritas}
    viejas = []
    for dirpath, dirnames, files in os.walk(build):
        dirnames[:] = sorted(d for d in dirnames if d not in ('CMakeFiles', 'Testing')
                             and not d.startswith('.') and not d.endswith('_autogen')
                             and os.path.join(dirpath, d) != destino)
        viejas += [os.path.join(dirpath, f) for f in sorted(files)
                   if f.lower().endswith('.png') and os.path.normpath(os.path.join(dirpath, f)) not in escritas_aqui]
    if viejas:
        notas.append('%d pictures in the build folder were not written by this run and are not shown '
                     '(stale, or their test is missing from `figuras.py lista`): %s'
                     % (len(viejas), ', '.join(rel(v) for v in viejas)))
    sobran = sorted(set(extra) - {f['rel'] for f in figuras})
    if sobran:
        notas.append('scripts/figuras.txt describes pictures this run did not write: ' + ', '.join(sobran))
    for n in notas:
        print('note: ' + n, file=sys.stderr)

    sin = [f for f in figuras if not f['linea']]
    if sin:
        print('%d pictures have no description (DescribirFigura before the save, a line in '
              'scripts/figuras.txt or a comment above the test):' % len(sin), file=sys.stderr)
        for f in sin:
            print('  %s\t%s %s' % (f['rel'], f['carpeta'], f['prueba'] or '(outside any test)'), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'lista':
        lista(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == 'hoja':
        sys.exit(hoja(sys.argv[2], sys.argv[3]))
    else:
        sys.exit(__doc__)
