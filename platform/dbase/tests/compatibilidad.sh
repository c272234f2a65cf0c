#!/usr/bin/env bash
# compatibilidad.sh MODO PROGRAMA CARPETA_DE_PRUEBAS
#   dbfread, xbase: PROGRAMA writes the tables, the library reads them back.
#   python-dbf:     python3-dbf writes a table, PROGRAMA reads it.
set -euo pipefail
modo=$1 programa=$2 fuentes=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
case "$modo" in
  dbfread) "$programa" "$tmp" && /usr/bin/python3 "$fuentes/comprobar_dbfread.py" "$tmp" ;;
  xbase) "$programa" "$tmp" && perl "$fuentes/comprobar_xbase.pl" "$tmp" ;;
  python-dbf) /usr/bin/python3 "$fuentes/escribir_python_dbf.py" "$tmp" && "$programa" "$tmp" ;;
  *) echo "modo desconocido: $modo" >&2; exit 2 ;;
esac
