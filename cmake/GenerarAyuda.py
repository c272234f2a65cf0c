#!/usr/bin/env python3
"""Builds the suite's help from recursos/ayuda/ into one compressed Qt Help file.

generar_ayuda.py FUENTES TRABAJO QHELPGENERATOR DESTINO

FUENTES holds one folder per help file (temporixq11, temporixq8, YEDRA, SENECA, EKADE) and
comun/. Each folder has its pages, contextos*.txt (context number -> page) and
contenido.txt (the table of contents, two spaces per level, with the line
@impresion-intercambio standing for contenido-*.txt). The pages are checked (a title, no
dead relative link, no outside address, every context and contents line naming a page of
the folder, every page in the contents once); any fault stops the build. Each folder's
merged contexts go into the help file as <carpeta>/contextos.map for the viewer (a name the search index leaves out).
"""
import html
import html.parser
import os
import re
import shutil
import subprocess
import sys
import urllib.parse

ORDEN = ["temporixq11", "temporixq8", "YEDRA", "SENECA", "EKADE", "comun"]
NAMESPACE = "org.tempox.ayuda"
CARPETA_VIRTUAL = "ayuda"

errores = []


def error(texto):
    errores.append(texto)


class Pagina(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.titulo = ""
        self.h1 = []
        self.claves = []
        self.enlaces = []  # (atributo, valor)
        self.anclas = set()
        self._en = None
        self._texto = []

    def handle_starttag(self, etiqueta, atributos):
        a = dict(atributos)
        if a.get("id"):
            self.anclas.add(a["id"])
        if etiqueta == "a" and a.get("name"):
            self.anclas.add(a["name"])
        if etiqueta in ("title", "h1"):
            self._en = etiqueta
            self._texto = []
        elif etiqueta == "meta" and (a.get("name") or "").lower() == "keywords":
            self.claves += [t.strip() for t in (a.get("content") or "").split(";") if t.strip()]
        for atributo in ("href", "src"):
            if a.get(atributo) is not None:
                self.enlaces.append((etiqueta, a[atributo]))

    def handle_endtag(self, etiqueta):
        if etiqueta == self._en:
            texto = " ".join("".join(self._texto).split())
            if etiqueta == "title":
                self.titulo = texto
            else:
                self.h1.append(texto)
            self._en = None

    def handle_data(self, datos):
        if self._en:
            self._texto.append(datos)


def leer_lineas(ruta):
    with open(ruta, encoding="utf-8") as f:
        return f.read().splitlines()


def leer_contextos(carpeta, ruta_carpeta, paginas):
    contextos = {}
    for nombre in sorted(os.listdir(ruta_carpeta)):
        if not re.fullmatch(r"contextos.*\.txt", nombre):
            continue
        for n, linea in enumerate(leer_lineas(os.path.join(ruta_carpeta, nombre)), 1):
            linea = linea.split("#", 1)[0].strip()
            if not linea:
                continue
            partes = linea.split()
            donde = f"{carpeta}/{nombre}:{n}"
            if len(partes) != 2 or not partes[0].isdigit():
                error(f"{donde}: se esperaba «número página.html»: {linea}")
                continue
            numero, pagina = int(partes[0]), partes[1]
            if pagina not in paginas:
                error(f"{donde}: el contexto {numero} nombra una página que no existe: {pagina}")
            elif numero in contextos and contextos[numero] != pagina:
                error(f"{donde}: el contexto {numero} ya está en {contextos[numero]}")
            contextos[numero] = pagina
    return contextos


def leer_contenido(carpeta, ruta_carpeta, paginas):
    """The contents as (level, page) rows, with contenido-*.txt folded in at its marker."""
    ruta = os.path.join(ruta_carpeta, "contenido.txt")
    if not os.path.exists(ruta):
        return [(0, p) for p in sorted(paginas)]
    filas = []

    def anadir(nombre, lineas, base):
        for n, linea in enumerate(lineas, 1):
            if not linea.strip() or linea.lstrip().startswith("#"):
                continue
            sangria = len(linea) - len(linea.lstrip(" "))
            if sangria % 2:
                error(f"{carpeta}/{nombre}:{n}: la sangría debe ser de dos espacios por nivel")
            nivel = base + sangria // 2
            texto = linea.strip()
            if texto == "@impresion-intercambio":
                for otro in sorted(os.listdir(ruta_carpeta)):
                    if re.fullmatch(r"contenido-.*\.txt", otro):
                        anadir(otro, leer_lineas(os.path.join(ruta_carpeta, otro)), nivel)
                continue
            if texto not in paginas:
                error(f"{carpeta}/{nombre}:{n}: el contenido nombra una página que no existe: {texto}")
                continue
            filas.append((nivel, texto))

    anadir("contenido.txt", leer_lineas(ruta), 0)
    vistas = [p for _, p in filas]
    if vistas and vistas[0] != "indice.html":
        error(f"{carpeta}/contenido.txt: la primera línea debe ser indice.html")
    for p in sorted(paginas):
        if vistas.count(p) == 0:
            error(f"{carpeta}: la página {p} no está en el contenido")
        elif vistas.count(p) > 1:
            error(f"{carpeta}: la página {p} está {vistas.count(p)} veces en el contenido")
    return filas


def comprobar_enlaces(raiz, todas):
    for relativa, pagina in todas.items():
        carpeta_pagina = os.path.dirname(relativa)
        for etiqueta, valor in pagina.enlaces:
            if etiqueta == "link" and not valor.endswith(".css"):
                continue
            partes = urllib.parse.urlsplit(valor)
            if partes.scheme or partes.netloc or valor.startswith("/"):
                error(f"{relativa}: dirección de fuera de la ayuda: {valor}")
                continue
            destino = relativa if not partes.path else os.path.normpath(
                os.path.join(carpeta_pagina, urllib.parse.unquote(partes.path)))
            if destino.startswith("..") or not os.path.isfile(os.path.join(raiz, destino)):
                error(f"{relativa}: enlace roto: {valor}")
                continue
            if partes.fragment and destino in todas and partes.fragment not in todas[destino].anclas:
                error(f"{relativa}: enlace a un ancla que no existe: {valor}")


def seccion(titulos, carpeta, filas, sangria):
    """The qhp <section> tree of one folder: its first row holds the rest."""
    salida = []
    pila = []
    for i, (nivel, pagina) in enumerate(filas):
        nivel = 0 if i == 0 else nivel + 1
        while pila and pila[-1] >= nivel:
            salida.append(" " * (sangria + 2 * len(pila)) + "</section>")
            pila.pop()
        ref = f"{carpeta}/{pagina}"
        salida.append(" " * (sangria + 2 * (len(pila) + 1)) +
                      f'<section title="{html.escape(titulos[ref])}" ref="{html.escape(ref)}">')
        pila.append(nivel)
    while pila:
        salida.append(" " * (sangria + 2 * len(pila)) + "</section>")
        pila.pop()
    return salida


def main():
    fuentes, trabajo, qhelpgenerator, destino = sys.argv[1:5]
    carpetas = [c for c in sorted(os.listdir(fuentes)) if os.path.isdir(os.path.join(fuentes, c))]
    carpetas.sort(key=lambda c: (ORDEN.index(c) if c in ORDEN else len(ORDEN), c))
    todas = {}
    archivos = []
    for c in carpetas:
        for nombre in sorted(os.listdir(os.path.join(fuentes, c))):
            relativa = f"{c}/{nombre}"
            if nombre.endswith(".html"):
                p = Pagina()
                with open(os.path.join(fuentes, relativa), encoding="utf-8") as f:
                    p.feed(f.read())
                if not p.titulo:
                    error(f"{relativa}: la página no tiene título")
                if len(p.h1) != 1:
                    error(f"{relativa}: la página debe tener un encabezado h1 ({len(p.h1)})")
                todas[relativa] = p
                archivos.append(relativa)
            elif nombre.endswith(".png"):
                archivos.append(relativa)
    comprobar_enlaces(fuentes, todas)

    titulos = {r: p.titulo for r, p in todas.items()}
    toc, claves, mapas = [], [], {}
    for c in carpetas:
        paginas = {r.split("/", 1)[1] for r in todas if r.startswith(c + "/")}
        if not paginas:
            continue
        if c != "comun" and "indice.html" not in paginas:
            error(f"{c}: falta la página de contenido indice.html")
        contextos = leer_contextos(c, os.path.join(fuentes, c), paginas)
        if c != "comun" and "indice.html" in paginas:
            contextos.setdefault(0, "indice.html")
        mapas[c] = contextos
        filas = leer_contenido(c, os.path.join(fuentes, c), paginas)
        if os.path.exists(os.path.join(fuentes, c, "contenido.txt")):
            toc += seccion(titulos, c, filas, 4)
        else:
            for _, pagina in filas:
                toc += seccion(titulos, c, [(0, pagina)], 4)
    for r in archivos:
        if r in todas:
            for termino in [todas[r].titulo] + todas[r].claves:
                claves.append(f'      <keyword name="{html.escape(termino)}" ref="{html.escape(r)}"/>')

    if errores:
        for e in errores:
            print(f"ayuda: {e}", file=sys.stderr)
        sys.exit(1)

    if os.path.exists(trabajo):
        shutil.rmtree(trabajo)
    for r in archivos:
        os.makedirs(os.path.join(trabajo, os.path.dirname(r)), exist_ok=True)
        shutil.copyfile(os.path.join(fuentes, r), os.path.join(trabajo, r))
    for c, contextos in mapas.items():
        relativa = f"{c}/contextos.map"
        with open(os.path.join(trabajo, relativa), "w", encoding="utf-8") as f:
            for numero in sorted(contextos):
                f.write(f"{numero} {contextos[numero]}\n")
        archivos.append(relativa)

    qhp = os.path.join(trabajo, "tempox.qhp")
    with open(qhp, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<QtHelpProject version="1.0">\n')
        f.write(f"  <namespace>{NAMESPACE}</namespace>\n  <virtualFolder>{CARPETA_VIRTUAL}</virtualFolder>\n")
        f.write("  <filterSection>\n    <toc>\n")
        f.write("\n".join(toc) + "\n    </toc>\n    <keywords>\n")
        f.write("\n".join(claves) + "\n    </keywords>\n    <files>\n")
        f.write("\n".join(f"      <file>{html.escape(r)}</file>" for r in archivos))
        f.write("\n    </files>\n  </filterSection>\n</QtHelpProject>\n")
    # The collection that registers it, made here: Qt 6 cannot create one at run time.
    qhcp = os.path.join(trabajo, "tempox.qhcp")
    with open(qhcp, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<QHelpCollectionProject version="1.0">\n'
                '  <docFiles>\n    <generate>\n      <file>\n        <input>tempox.qhp</input>\n'
                '        <output>tempox.qch</output>\n      </file>\n    </generate>\n'
                '    <register>\n      <file>tempox.qch</file>\n    </register>\n  </docFiles>\n'
                '</QHelpCollectionProject>\n')
    r = subprocess.run([qhelpgenerator, "-s", qhcp, "-o", os.path.join(trabajo, "tempox.qhc")],
                       capture_output=True, text=True)
    if r.returncode != 0 or not all(os.path.exists(os.path.join(trabajo, n)) for n in ("tempox.qch", "tempox.qhc")):
        print(r.stdout + r.stderr, file=sys.stderr)
        sys.exit(1)
    os.makedirs(destino, exist_ok=True)
    for nombre in ("tempox.qhc", "tempox.qch"):
        temporal = os.path.join(destino, nombre + ".nuevo")
        shutil.copyfile(os.path.join(trabajo, nombre), temporal)
        os.replace(temporal, os.path.join(destino, nombre))


if __name__ == "__main__":
    main()
