#!/usr/bin/python3
"""Reads exported report files with Python's own readers and prints what each holds.

Arguments are KIND:PATH; for each one prints "== <file name>" and then one line per row
of texts, the cells joined by " | " (UTF-8):
  csv-cp1252, csv-utf8  a CSV file through the csv module
  html                  an HTML page through html.parser: the cells of each table row
  xhtml                 an XHTML page through the strict XML parser: the cells of each row
  txt                   a text file in Windows-1252; a form feed prints as "<FF>"
  imagen                an image through Pillow: "<format> <width>x<height> <dark share>"
  zona-X0,Y0,X1,Y1      the dark share of that part of an image (fractions of its size),
                        and of each of its rows: "<share> <rows with ink> <rows without>"
  pinceles-emf, pinceles-wmf
                        the brushes a metafile creates, a line each: "<style> <hatch>"
"""
import struct
import csv
import sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser


class Filas(HTMLParser):
    def __init__(self):
        super().__init__()
        self.filas, self.fila, self.celda = [], None, None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.fila = []
        elif tag == "td" and self.fila is not None:
            self.celda = ""
        elif tag == "br" and self.celda is not None:
            self.celda += "\n"

    def handle_endtag(self, tag):
        if tag == "td" and self.celda is not None:
            self.fila.append(self.celda)
            self.celda = None
        elif tag == "tr" and self.fila is not None:
            self.filas.append(self.fila)
            self.fila = None

    def handle_data(self, data):
        if self.celda is not None:
            self.celda += data


def imprimir(filas):
    for fila in filas:
        print(" | ".join(c.replace("\r\n", "\\n").replace("\n", "\\n") for c in fila))


def leer(tipo, ruta):
    if tipo in ("csv-cp1252", "csv-utf8"):
        with open(ruta, newline="", encoding="cp1252" if tipo == "csv-cp1252" else "utf-8") as f:
            imprimir(csv.reader(f))
    elif tipo == "html":
        p = Filas()
        with open(ruta, encoding="utf-8") as f:
            p.feed(f.read())
        imprimir(p.filas)
    elif tipo == "xhtml":
        ns = "{http://www.w3.org/1999/xhtml}"
        raiz = ET.parse(ruta).getroot()
        filas = []
        for tr in raiz.iter(ns + "tr"):
            fila = []
            for td in tr.findall(ns + "td"):
                texto = td.text or ""
                for hijo in td:
                    texto += ("\n" if hijo.tag == ns + "br" else "") + (hijo.tail or "")
                fila.append(texto)
            filas.append(fila)
        imprimir(filas)
    elif tipo == "txt":
        with open(ruta, encoding="cp1252", newline="") as f:
            for linea in f.read().replace("\f", "<FF>\r\n").split("\r\n"):
                print(linea)
    elif tipo == "imagen":
        from PIL import Image
        with Image.open(ruta) as imagen:
            gris = imagen.convert("L")
            oscuros = sum(1 for v in gris.getdata() if v < 128)
            print("%s %dx%d %.4f" % (imagen.format, imagen.width, imagen.height,
                                     oscuros / (imagen.width * imagen.height)))
    elif tipo.startswith("zona-"):
        from PIL import Image
        x0, y0, x1, y1 = (float(v) for v in tipo[5:].split(","))
        with Image.open(ruta) as imagen:
            gris = imagen.convert("L")
            caja = (int(x0 * gris.width), int(y0 * gris.height), int(x1 * gris.width), int(y1 * gris.height))
            zona = gris.crop(caja)
            filas = [[zona.getpixel((x, y)) < 128 for x in range(zona.width)] for y in range(zona.height)]
            oscuros = sum(sum(f) for f in filas)
            con = sum(1 for f in filas if any(f))
            print("%.4f %d %d" % (oscuros / (zona.width * zona.height), con, len(filas) - con))
    elif tipo == "pinceles-emf":
        with open(ruta, "rb") as f:
            datos = f.read()
        i = 0
        while i + 8 <= len(datos):
            clase, largo = struct.unpack_from("<II", datos, i)
            if clase == 39:  # EMR_CREATEBRUSHINDIRECT: object, style, colour, hatch
                _, estilo, _, trama = struct.unpack_from("<IIII", datos, i + 8)
                print("%d %d" % (estilo, trama))
            if largo < 8:
                break
            i += largo
    elif tipo == "pinceles-wmf":
        with open(ruta, "rb") as f:
            datos = f.read()
        i = 22 + 18  # placeable header, metafile header
        while i + 6 <= len(datos):
            palabras, funcion = struct.unpack_from("<IH", datos, i)
            if funcion == 0x02FC:  # CREATEBRUSHINDIRECT: style, colour, hatch
                estilo, _, trama = struct.unpack_from("<HIH", datos, i + 6)
                print("%d %d" % (estilo, trama))
            if palabras < 3:
                break
            i += 2 * palabras
    else:
        raise SystemExit("tipo desconocido: " + tipo)


def main():
    for argumento in sys.argv[1:]:
        tipo, ruta = argumento.split(":", 1)
        print("== " + ruta.rsplit("/", 1)[-1])
        leer(tipo, ruta)


if __name__ == "__main__":
    main()
