#!/usr/bin/env python3
"""Compiler launcher that gives clang the programs' CP1252 narrow strings.

g++ compiles the UTF-8 sources with -fexec-charset=CP1252; clang knows only UTF-8 as execution
charset. This launcher preprocesses the unit with clang, rewrites every non-ASCII character of a
narrow string or character literal as the octal escape of its CP1252 byte, and compiles the
result, so both compilers put the same bytes in the program. Wide, UTF-8 (u8) and UTF-16/32
literals are left as they are, as g++ leaves them.

    clang_cp1252.py [launcher ...] clang++ <flags> -o <object> -c <source>
"""
import os
import re
import subprocess
import sys

# A literal of any kind; identifiers and numbers are matched so that a prefix or a digit
# separator (1'000) is never taken for the start of a literal.
TOKEN = re.compile(
    rb'(?P<raw>(?<![\w])(?:u8|u|U|L)?R"(?P<delim>[^()\\ \t\n"]{0,16})\((?P<cuerpo>.*?)\)(?P=delim)")'
    rb'|(?P<lit>(?<![\w])(?P<pref>u8|u|U|L)?(?P<q>["\'])(?:[^"\'\\\n]|\\.|(?!(?P=q))["\'])*(?P=q))'
    rb"|[A-Za-z_]\w*|\.?\d(?:[eEpP][+-]|[\w.']|)*",
    re.S)


class Error(Exception):
    pass


def octal(caracter):
    try:
        return ''.join('\\%03o' % b for b in caracter.encode('cp1252'))
    except UnicodeEncodeError:
        raise Error('U+%04X has no CP1252 byte' % ord(caracter))


def a_cp1252(cuerpo):
    """The body of a narrow literal, UTF-8 bytes, with its non-ASCII characters escaped."""
    texto = cuerpo.decode('utf-8')
    return ''.join(c if ord(c) < 0x80 else octal(c) for c in texto).encode('ascii')


def escapar_crudo(cuerpo):
    """The body of a narrow raw literal as the body of an ordinary one."""
    salida = []
    for c in cuerpo.decode('utf-8'):
        if c in '\\"':
            salida.append('\\' + c)
        elif c == '\n':
            salida.append('\\n')
        elif ord(c) < 0x80:
            salida.append(c)
        else:
            salida.append(octal(c))
    return ''.join(salida).encode('ascii')


def cambio(m):
    texto = m.group(0)
    if not re.search(rb'[\x80-\xff]', texto):
        return texto
    if m.group('raw') is not None:
        if texto.startswith(b'R'):
            return b'"' + escapar_crudo(m.group('cuerpo')) + b'"'
        return texto
    if m.group('lit') is not None and m.group('pref') is None:
        return a_cp1252(texto)
    return texto


# The start of a raw literal, the only token that spans lines in a preprocessed unit (or a
# string that merely looks like one, which costs only time).
CRUDO = re.compile(rb'(?<![\w])(?:u8|u|U|L)?R"')


def reescribir(datos):
    if datos.isascii():
        return datos
    if b'R"' in datos and CRUDO.search(datos):
        return TOKEN.sub(cambio, datos)
    # No other token crosses a line, so only the lines with a non-ASCII byte are tokenised:
    # the few such lines of a unit instead of the megabytes of headers around them.
    return b'\n'.join(l if l.isascii() else TOKEN.sub(cambio, l) for l in datos.split(b'\n'))


def main(argv):
    # The compiler is the first argument that names clang; what precedes it (ccache) launches
    # the final compile.
    i = next(k for k, a in enumerate(argv) if 'clang' in os.path.basename(a))
    lanzador, compilador, args = argv[:i], argv[i], argv[i + 1:]
    if '-c' not in args or '-o' not in args:
        return subprocess.call(lanzador + [compilador] + args)
    k = args.index('-c')
    fuente = args[k + 1]
    objeto = args[args.index('-o') + 1]
    preprocesado = objeto + '.ii'

    # 1. Preprocess with the unit's own flags; the dependency file is written here.
    pre = [a for j, a in enumerate(args) if j not in (k, k + 1)]
    pre = [preprocesado if j > 0 and pre[j - 1] == '-o' else a for j, a in enumerate(pre)]
    r = subprocess.call([compilador] + pre + ['-E', fuente])
    if r:
        return r
    with open(preprocesado, 'rb') as f:
        datos = f.read()
    try:
        nuevo = reescribir(datos)
    except (Error, UnicodeDecodeError) as e:
        sys.stderr.write('%s: %s\n' % (fuente, e))
        return 1
    if nuevo is not datos:
        with open(preprocesado, 'wb') as f:
            f.write(nuevo)

    # 2. Compile the rewritten unit, without the dependency flags of step 1.
    # The include and macro flags served step 1 only.
    comp = ['-Wno-unused-command-line-argument']
    j = 0
    while j < len(args):
        a = args[j]
        if a in ('-MT', '-MF', '-MQ'):
            j += 2
            continue
        if a in ('-MD', '-MMD'):
            j += 1
            continue
        if j == k + 1:
            a = preprocesado
        if j == k:
            comp += ['-x', 'c++-cpp-output']
        comp.append(a)
        j += 1
    r = subprocess.call(lanzador + [compilador] + comp)
    os.remove(preprocesado)
    return r


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
