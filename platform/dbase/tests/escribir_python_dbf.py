"""Writes a dBase III table with memos through python3-dbf, for the engine to read
(leer_python_dbf checks the same rows)."""
import os
import sys

import dbf

carpeta = sys.argv[1]
tabla = dbf.Table(os.path.join(carpeta, 'pydbf.dbf'),
                  'NOMBRE C(20); N N(6,0); PRECIO N(10,2); MARCA L; NOTA M',
                  dbf_type='db3', codepage='cp1252')
tabla.open(dbf.READ_WRITE)
filas = [
    ('Ana Muñoz', 1, 7.5, True, 'Primera nota ½\r\ncon dos líneas'),
    ("d'Anglès", -20, 0, False, ''),
    ('borrada', 3, 1.25, True, 'no se ve'),
    ('Último', 30000, 12345.67, None, 'x' * 1500),
]
for f in filas:
    tabla.append(f)
dbf.delete(tabla[2])
tabla.close()
