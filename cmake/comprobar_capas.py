#!/usr/bin/env python3
"""The windows depend on the engine, never the other way: only a library named ..._gui may reach
Qt Widgets (or Qt PrintSupport, which brings it), directly or through the libraries it links.

Reads the link graph that `cmake --graphviz` writes for a fresh configuration of the project in a
temporary folder, and lists every other library that reaches them, with the path by which it
does. Exits 1 when there is one, or when a library of the exceptions below no longer reaches them
(the exception is stale: remove it).

    python3 cmake/comprobar_capas.py [source folder]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict

QT_VENTANAS = {"Qt6::Widgets", "Qt6::PrintSupport"}
EXCEPCIONES = {
    # The help window: a module the programs open by its file name (platform/gui/ayuda.h).
    "tempox_ayuda": "opened by file name",
}
FORMAS_BIBLIOTECA = {"octagon", "doubleoctagon", "tripleoctagon", "pentagon", "hexagon", "septagon"}


def grafo(fuente):
    with tempfile.TemporaryDirectory(prefix="tempox-capas-") as carpeta:
        dot = os.path.join(carpeta, "grafo", "tempox.dot")
        generador = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(["cmake", "-S", fuente, "-B", carpeta, *generador, f"--graphviz={dot}"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(dot) as f:
            return f.read()


def main():
    fuente = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    texto = grafo(fuente)
    nombres, formas = {}, {}
    for nodo, nombre, forma in re.findall(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+)', texto):
        nombres[nodo], formas[nodo] = nombre, forma
    enlaces = defaultdict(list)
    for de, a in re.findall(r'"(node\d+)" -> "(node\d+)"', texto):
        enlaces[de].append(a)

    def camino(nodo):
        """The first path from nodo to a Qt window module, as names, or None."""
        vistos, pila = {nodo}, [(nodo, [nombres[nodo]])]
        while pila:
            actual, ruta = pila.pop()
            if nombres[actual] in QT_VENTANAS:
                return ruta
            for siguiente in enlaces[actual]:
                if siguiente not in vistos:
                    vistos.add(siguiente)
                    pila.append((siguiente, ruta + [nombres[siguiente]]))
        return None

    fallos = []
    alcanzan = set()
    for nodo, nombre in sorted(nombres.items(), key=lambda n: n[1]):
        if formas[nodo] not in FORMAS_BIBLIOTECA or "::" in nombre:
            continue
        ruta = camino(nodo)
        if ruta is None:
            continue
        alcanzan.add(nombre)
        if not nombre.endswith("_gui") and nombre not in EXCEPCIONES:
            fallos.append(f"{nombre} reaches Qt Widgets and is not named ..._gui: {' -> '.join(ruta)}")
    for nombre in sorted(EXCEPCIONES):
        if nombre not in alcanzan:
            fallos.append(f"{nombre} no longer reaches Qt Widgets: remove it from the exceptions of {__file__}")
    for fallo in fallos:
        print(fallo, file=sys.stderr)
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
