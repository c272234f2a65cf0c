"""Reads the tables the engine wrote with dbfread and compares them with esperado.json:
field names, types, widths and decimals, the live rows in record order and memo texts."""
import json
import os
import sys

from dbfread import DBF

carpeta = sys.argv[1]
with open(os.path.join(carpeta, 'esperado.json'), encoding='utf-8') as f:
    esperado = json.load(f)

fallos = 0
for tabla in esperado:
    dbf = DBF(os.path.join(carpeta, tabla['tabla'] + '.dbf'), encoding='cp1252', load=True,
              char_decode_errors='strict')
    campos = [[c.name, c.type, c.length, c.decimal_count] for c in dbf.fields]
    if campos != tabla['campos']:
        print(tabla['tabla'], 'campos', campos, '!=', tabla['campos'])
        fallos += 1
    filas = [list(r.values()) for r in dbf.records]
    quiero = [f[1:] for f in tabla['filas']]
    if len(filas) != len(quiero):
        print(tabla['tabla'], 'filas', len(filas), '!=', len(quiero))
        fallos += 1
    for i, (a, b) in enumerate(zip(filas, quiero)):
        if a != b:
            print(tabla['tabla'], 'fila', i, a, '!=', b)
            fallos += 1
            break
    if dbf.header.language_driver != 0x57:
        print(tabla['tabla'], 'byte de idioma', hex(dbf.header.language_driver))
        fallos += 1
print('dbfread:', len(esperado), 'tablas,', 'fallos' if fallos else 'bien')
sys.exit(1 if fallos else 0)
