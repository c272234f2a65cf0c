"""Checks the tables under a folder against the layouts the working tables must have.

    comprobar_esquemas.py <folder> <tags file> <set>

<set> is "trabajo" (what CrearTablas leaves: the start folder inicio/, its Import folder and
the scratch folder unidad/TTEMP) or "inicio" (the tables a start folder ships with). The
fields come from the .dbf files through dbfread; the tags, which dbfread does not read, from
the tags file: one line per table, "<path>\t<tag>,<tag>..." with "NAME-" for a descending tag
and "NAME=EXPRESSION" for a tag whose key is not the field of its name.
Field codes: s SmallInt, i Integer, f Float, l Boolean, cN String(N)."""
import os
import sys

from dbfread import DBF

SESIONES = ('POSICION:s NUM:s ASIG:c4 PROF:c4 PROFR:c4 GRUP:c4 GRUPR:c4 AULA:c4 AULAR:c4 '
            'SESION:c3 TIPO:c1 CON:c3 CONFLEX:c3 NIVELCON:c2 DIAHORA:c15',
            'POSICION NUM ASIG PROF PROFR GRUP GRUPR AULA AULAR SESION TIPO CON NIVELCON '
            'CONFLEX DIAHORA')
DIAS = 'LMXJVSD'

ESQUEMAS = {
    'nomasg': ('N:s N2:s ID:s ABREV:c4 ABREV8:c8 NOMBRE:c40 POND:s ACTIV:s COLORFUENT:c10 '
               'COLORFONDO:c10 ESTILOFOND:s',
               'N N2 ABREV ABREV8 NOMBRE POND ACTIV'),
    'asig': ('N:s N2:s ID:s ASIG:c4 GRUP:c4 PROF:c4 AULA0:c4 AULA1:c4 AULA2:c4 AULA3:c4 '
             'AULA4:c4 ACTIV:c4 NALUM:c4 NHORAS:c3 SESI:c28 TIPO:c1 NCON:c3 SESICON:c28 '
             'NCONFLEX:c3 NIVELCON:c2 EDIFICIO:c1 PREF:c80 PROFN:s GRUPN:s AULAN:s',
             'N N2 ID ASIG GRUP PROF AULA0 AULA1 AULA2 AULA3 AULA4 ACTIV NCON NCONFLEX '
             'NIVELCON EDIFICIO PROFN GRUPN AULAN'),
    'prof': ('N:s ID:s NOMBRE:c40 ABREV:c4 MAXHDIA:s MINHDIA:s DEPART:c40 PREF:c80 '
             'CUAD1:c200 CUAD2:c200',
             'N NOMBRE ABREV DEPART'),
    'grup': ('N:s ID:s ABREV:c4 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 MAXALUM:s DESCRIP:c40 '
             'TUTOR:c4 PREF:c80 CUAD1:c200 CUAD2:c200',
             'N ABREV TNCG=TURNO+NIVEL+CURSO+GRUPO'),
    'aula': ('N:s ID:s ABREV:c4 NOMBRE:c40 MAXALUM:s EDIFICIO:c1 PREF:c80 CUAD1:c200 '
             'CUAD2:c200',
             'N ABREV NOMBRE EDIFICIO'),
    'stocup': ('N:s ID:s OCUP:c4 ABREV:c4 NOMBRE:c40', 'N ABREV NOMBRE OCUP'),
    'conex': ('ABREV:c4 COLORFUENT:c10 COLORFONDO:c10 ESTILOFOND:s', 'ABREV'),
    'errores': ('TEXTO:c100 TABLA:c20 LINEA:s ITEM:s', ''),
    'asigprof': ('N:s N2:s ID:s ASIG:c4 NIVEL:c5 CURSO:c3 '
                 + ' '.join('PR%d:c4 NGR%d:c2' % (k, k) for k in range(1, 11)),
                 'N N2 ASIG NIVEL CURSO'),
    'soluc': ('ASIG:c4 PROF:c4 CODGRUPO:c4 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 AULA:c4 '
              'TAREA:c4 DIA:s HORA:f SESIONES:f',
              'ASIG PROF'),
    'sesiones': SESIONES,
    'infoprof': ('NUM:s PROF:c4 NOMPROF:c40 PUESTAS:f SINPONER:f HUECOS:f PERMANEN:f '
                 'HDISPEXT:f MAXMIN:c10',
                 'NUM PROF NOMPROF PUESTAS- SINPONER- HUECOS- PERMANEN- HDISPEXT- MAXMIN-'),
    'profdisp': ('NUM:s PROF:c4 NOMPROF:c40 '
                 + ' '.join('%s%d:c1' % (d, h) for d in DIAS for h in range(1, 21)),
                 'NUM PROF NOMPROF '
                 + ' '.join('%s%d-' % (d, h) for d in DIAS[:5] for h in range(1, 9))),
    'textocel': ('TEXTO:c25', 'TEXTO'),
    'depart': ('DEP:c40 NPROFES:s THORAS:f CLAVE:c20', 'DEP'),
    'asigdepart': ('N:s N2:s ID:s DEPART:c40 MARCA:l ASIG:c4 NIVEL:c5 CURSO:c3 NHORAS:c3 '
                   'SESI:c28 TIPO:c1 NGRUPOS:s THORAS:f GRUPOS:c40 PROFINDET:l '
                   + ' '.join('PR%d:c4 NGR%d:c2 GR%d:c20' % (k, k, k) for k in range(1, 11)),
                   'N N2 DEPART ASIG NIVEL CURSO'),
    'inciden': ('NASIG:i TEXTO:c200', 'NASIG'),
    'asigimport': ('N:s ASIG:c4 GRUP:c4 PROF:c4 AULA:c4 NALUM:c4 NHORAS:c3 SESI:c28 TIPO:c1 '
                   'NCON:c3 SESICON:c28 TIPOCON:c1 NIVELCON:c2 EDIFICIO:c1 PREF:c80',
                   'N ASIG GRUP PROF AULA NCON EDIFICIO'),
    # Shipped with the start folder.
    'confgen': ('DESCRIP:c200 HUECOS:s PROHIB:s PREFER:s ALTER:s PONDER:s', ''),
    'nomasgpl': ('N:s ABREV:c4 ABREV8:c8 NOMBRE:c40 POND:s COLORFUENT:c10 COLORFONDO:c10 '
                 'ESTILOFOND:s',
                 'NOMBRE ABREV8 ABREV N'),
    'nivcurpl': ('NIVCUR:c8 NIVEL:c5 CURSO:c3', 'NIVCUR'),
    'asigcurpl': ('N:i NIVCUR:c8 ABREV:c4 BLOQUE:c1 NHORAS:c3 SESIONES:c28', 'NIVCUR ABREV'),
    'departinter': ('DEPART:c40 NDIAS:s NHORAS:s USARMH:s '
                    + ' '.join('HORA%d:c20' % i for i in range(1, 21)), ''),
    'profe': ('NOMBRE:c40 ABREV:c4 THORAS:f DEPART:c40 CUAD1:c200 CUAD2:c200', 'NOMBRE ABREV'),
}

LISTAS = ['sincoloc', 'coloc', 'fijas', 'marcadas', 'reasig', 'noprohib', 'noprefer', 'noalter']
BASES = ['nomasg', 'asig', 'prof', 'grup', 'aula', 'stocup', 'conex', 'errores', 'asigprof',
         'soluc', 'infoprof', 'profdisp', 'textocel', 'depart', 'asigdepart', 'inciden']

TRABAJO = {'inicio/%s.dbf' % t: t for t in BASES}
TRABAJO.update({'inicio/%s.dbf' % t: 'sesiones' for t in LISTAS})
TRABAJO.update({'inicio/%stemp.dbf' % t: t for t in ['asig', 'prof', 'grup', 'aula']})
TRABAJO.update({'inicio/import/%s.dbf' % t: t for t in ['nomasg', 'prof', 'grup', 'aula']})
TRABAJO['inicio/import/asig.dbf'] = 'asigimport'
TRABAJO.update({'unidad/ttemp/%stemp.dbf' % t: t for t in ['asig', 'prof', 'grup', 'aula']})

INICIO = {'inicio/confgen.dbf': 'confgen',
          'inicio/departamentos/depart.dbf': 'departinter',
          'inicio/departamentos/profe.dbf': 'profe'}
for carpeta in ['inicio/plantillas/', 'inicio/plantillas/general/']:
    INICIO.update({carpeta + t + '.dbf': t for t in ['nomasgpl', 'nivcurpl', 'asigcurpl']})


def campos_esperados(texto):
    salida = []
    for c in texto.split():
        nombre, tipo = c.split(':')
        salida.append((nombre, tipo))
    return salida


def campo_cumple(campo, tipo):
    if tipo.startswith('c'):
        return campo.type == 'C' and campo.length == int(tipo[1:])
    if tipo == 'l':
        return campo.type == 'L'
    if tipo in ('s', 'i'):
        return campo.type in ('N', 'F') and campo.decimal_count == 0
    return campo.type in ('N', 'F')  # f


def archivos(raiz):
    """Every file under raiz, by lower-case relative path."""
    salida = {}
    for carpeta, _, nombres in os.walk(raiz):
        for n in nombres:
            ruta = os.path.join(carpeta, n)
            salida[os.path.relpath(ruta, raiz).lower()] = ruta
    return salida


def main():
    raiz, archivo_etiquetas, conjunto = sys.argv[1:4]
    esperadas = TRABAJO if conjunto == 'trabajo' else INICIO
    etiquetas = {}
    with open(archivo_etiquetas, encoding='utf-8') as f:
        for linea in f:
            ruta, _, lista = linea.rstrip('\n').partition('\t')
            etiquetas[ruta.lower()] = [t for t in lista.split(',') if t]
    todos = archivos(raiz)
    fallos = []
    for ruta, clave in sorted(esperadas.items()):
        if ruta not in todos:
            fallos.append('%s: no existe' % ruta)
            continue
        texto_campos, texto_etiquetas = ESQUEMAS[clave]
        dbf = DBF(todos[ruta], encoding='cp1252', load=True)
        if len(dbf.records):
            fallos.append('%s: %d filas' % (ruta, len(dbf.records)))
        quiero = campos_esperados(texto_campos)
        tengo = [(c.name, c.type, c.length, c.decimal_count) for c in dbf.fields]
        if len(tengo) != len(quiero) or any(
                c.name != n or not campo_cumple(c, t) for c, (n, t) in zip(dbf.fields, quiero)):
            fallos.append('%s: campos %s, esperados %s' % (ruta, tengo, quiero))
        quiero_etiquetas = texto_etiquetas.split()
        if etiquetas.get(ruta, []) != quiero_etiquetas:
            fallos.append('%s: etiquetas %s, esperadas %s' % (ruta, etiquetas.get(ruta),
                                                              quiero_etiquetas))
        tiene_mdx = ruta[:-4] + '.mdx' in todos
        if tiene_mdx != bool(quiero_etiquetas):
            fallos.append('%s: .mdx %s' % (ruta, 'sobrante' if tiene_mdx else 'ausente'))
    # Nothing else: no working table more, and in \TTEMP no copy left under the base names.
    for ruta in todos:
        if ruta.endswith('.dbf') and ruta not in esperadas and (
                conjunto == 'trabajo' and ruta.count('/') == 1 or ruta.startswith('unidad/')):
            fallos.append('%s: sobra' % ruta)
    for f in fallos:
        print(f)
    print('%d tablas, %s' % (len(esperadas), 'fallos' if fallos else 'bien'))
    sys.exit(1 if fallos else 0)


main()
