// Synthetic files of earlier releases, written from their record layouts: data files of
// versions "2" to "G", solution files <data>.Rnn and cell-text files <data>.Tnn. Used by
// the tests and by the fuzzers' seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace legado {

// A record of fixed size, filled at offsets.
struct Registro {
  // Starts as zeros, so bytes that are never set stay zero. The size is fixed by the constructor,
  // and callers must keep offset plus field length within it.
  std::string b;
  explicit Registro(std::size_t tamano) : b(tamano, '\0') {}
  // Cuts the text to largo and replaces as many bytes as it writes, so the record never changes
  // size. A field given one byte less than its room keeps a closing zero.
  void Texto(std::size_t pos, const std::string& t, std::size_t largo) { b.replace(pos, std::min(t.size(), largo), t.substr(0, largo)); }
  void U8(std::size_t pos, int v) { b[pos] = static_cast<char>(v); }
  // Low byte first. Going through uint16_t gives negative values their two's complement bytes: -1
  // becomes FF FF.
  void I16(std::size_t pos, int v) {
    const auto u = static_cast<std::uint16_t>(v);
    b[pos] = static_cast<char>(u & 0xFF);
    b[pos + 1] = static_cast<char>(u >> 8);
  }
  // Copies the bytes in the order of the host, so the result matches I16 on a little-endian
  // machine.
  void I32(std::size_t pos, std::int32_t v) { std::memcpy(&b[pos], &v, 4); }
};

// Fields written one after another.
struct Secuencia {
  std::string b;
  // Always appends exactly largo bytes, padded with zeros. A text that fills the whole width
  // leaves no closing zero.
  void Texto(const std::string& t, std::size_t largo) {
    Registro r(largo);
    r.Texto(0, t, largo);
    b += r.b;
  }
  void U8(int v) { b += static_cast<char>(v); }
  // The string is built from a list of two characters, not from a C string, so a zero byte is
  // kept: 7 gives 07 00.
  void I16(int v) { Texto(std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}, 2); }
  void I32(std::int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
  void Saltar(std::size_t n) { b.append(n, '\0'); }
};

// A value is written only if the version stores it: pond from "5", abrev8 from "C", the colour and
// style numbers from "D".
struct NombreViejo {
  std::string nombre{}, abrev{}, abrev8{};
  int pond = 1, fondo = 0, estilo = 0, fuente = 0;
};
// limites packs two numbers into 16 bits: a minimum of 4 and a maximum of 6 are 4 × 256 + 6 =
// 1030. The record number n and depart are written from "C" on, pref from "A" on.
struct EntidadVieja {
  std::string nombre{}, abrev{};
  int limites = 0;  // MINHDIA × 256 + MAXHDIA
  std::string depart{}, pref{};
  int n = 0;
  std::string patron{};  // one character per hour before "9", per slot from "9"
};
// Holds the hours in both forms; RegistroLinea picks the one the version uses, so a test that runs
// through several versions sets both.
struct LineaVieja {
  std::string asig, grup, prof, aula;
  int horas = 2;             // before "9": one byte
  std::string nhoras = "2";  // from "9"
  std::string sesi = "11", sesicon;
  int nalum = 0;
  char tipo = 0;
  int ncon = 29999, nconflex = 29999, nivelcon = 29999;
  char marca = 0;  // the byte after NCON ("D") or at offset 62 ("E" to "G")
  std::string pref;
};
// The vectors run in parallel: grupos[k] and usos[k] belong to profesores[k]. Entries past the
// tenth are not written.
struct AsigProfVieja {
  std::string asig{}, nivel{}, curso{};
  std::vector<std::string> profesores{};
  std::vector<int> grupos{}, usos{};
};
// The counts in the header come from the sizes of the vectors, so the two agree unless a test
// edits the finished bytes.
struct DatosViejos {
  char version = 'G';
  char undecimo = '1';  // eleventh signature character; "0" means short names in "5" to "B"
  int dias = 5, horas = 6, corte1 = 0, corte2 = 0, maxh = 5, minh = 2, corte3 = 0, corte4 = 0, medias = 0;
  std::vector<NombreViejo> nombres;
  std::vector<EntidadVieja> grupos, profesores, aulas;
  std::vector<LineaVieja> lineas;
  std::vector<AsigProfVieja> asigProfs;
  std::string comentario;
  int conexionColor = -1, color = 0;  // one connection with its own colour ("D" on)
};

// Replaces characters 8 and 10 of the signature: version "G" with undecimo "1" gives
// "TEMPOX-VG.10E".
inline std::string Firma(char version, char undecimo = '0') {
  std::string f = "TEMPOX-VN.00E";
  f[8] = version;
  f[10] = undecimo;
  return f;
}

// Writes one group, teacher or room without its hour pattern, which ArchivoDatosViejo adds later.
// Versions are compared as characters, which works because digits sort before letters in ASCII, so
// '9' < 'A'. There are four sizes: 37 bytes up to "9", 98 in "A", 100 in "B" and 144 from "C".
inline std::string RegistroEntidad(char v, const EntidadVieja& e) {
  if (v < 'A') {
    Registro r(37);
    r.Texto(0, e.nombre, 20);
    r.Texto(21, e.abrev, 4);
    r.I16(26, e.limites);
    return r.b;
  }
  if (v <= 'B') {
    Registro r(v == 'A' ? 98 : 100);
    r.Texto(0, e.nombre, 40);
    r.Texto(41, e.abrev, 4);
    r.I16(46, e.limites);
    r.Texto(49, e.pref, 40);
    return r.b;
  }
  Registro r(144);
  r.I16(0, e.n);
  r.Texto(2, e.nombre, 40);
  r.Texto(43, e.abrev, 4);
  r.I16(48, e.limites);
  r.Texto(50, e.depart, 40);
  r.Texto(92, e.pref, 40);
  return r.b;
}

// From "E" the record has 136 bytes with fields at set offsets; before that, fields follow one
// another and the version decides which are present. That gives 42 bytes up to "8", 100 in "9" and
// "A", 102 in "B" and "C", and 106 in "D".
inline std::string RegistroLinea(char v, const LineaVieja& l) {
  if (v >= 'E') {
    Registro r(136);
    r.Texto(0, l.asig, 4);
    r.Texto(5, l.grup, 4);
    r.Texto(10, l.prof, 4);
    r.Texto(15, l.aula, 4);
    r.Texto(21, l.nhoras, 3);
    r.Texto(25, l.sesi, 28);
    r.I16(54, l.nalum);
    r.U8(56, l.tipo);
    r.I16(58, l.ncon);
    r.I16(60, l.nconflex);
    r.U8(62, l.marca);
    r.I16(64, l.nivelcon);
    r.Texto(66, l.sesicon, 28);
    r.Texto(95, l.pref, 40);
    return r.b;
  }
  Secuencia s;
  for (const std::string* c : {&l.asig, &l.grup, &l.prof, &l.aula}) s.Texto(*c, 5);
  if (v < '9') {
    s.U8(l.horas);
    s.Texto(l.sesi, 8);
    s.I16(l.nalum);
    s.U8(l.tipo);
    s.I16(l.ncon);
    s.Texto(l.sesicon, 8);
    return s.b;
  }
  // The single padding byte sits here from "C" on and after SESI in "B". In both cases NALUM lands
  // on offset 40.
  if (v >= 'C') s.Saltar(1);
  s.Texto(l.nhoras, 4);
  s.Texto(l.sesi, 15);
  if (v == 'B') s.Saltar(1);
  s.I16(l.nalum);
  s.U8(l.tipo);
  if (v >= 'B') s.Saltar(1);
  s.I16(l.ncon);
  if (v == 'D') {
    s.U8(l.marca);
    s.Saltar(1);
    s.I16(l.nivelcon);
  }
  s.Texto(l.sesicon, 15);
  s.Texto(l.pref, 41);
  return s.b;
}

// Joins the parts in file order: signature, 15 numbers and a newline, names, entities, lines, then
// the parts later versions added. The records are not separated, so one wrong size would shift
// everything after it.
inline std::string ArchivoDatosViejo(const DatosViejos& d) {
  const char v = d.version;
  std::string b = Firma(v, d.undecimo);
  for (int x : {d.dias, d.horas, d.corte1, d.corte2, d.maxh, d.minh, static_cast<int>(d.nombres.size()),
                static_cast<int>(d.grupos.size()), static_cast<int>(d.profesores.size()),
                static_cast<int>(d.aulas.size()), static_cast<int>(d.lineas.size()), d.corte3, d.corte4,
                d.medias, static_cast<int>(d.asigProfs.size())})
    b += " " + std::to_string(x);
  b += "\n";
  // Short names have 21 bytes, long ones 41. Up to "4" they are short, from "C" they are long, and
  // in between the eleventh signature character decides.
  const bool corto = v < '5' || (v <= 'B' && d.undecimo == '0');
  for (const NombreViejo& n : d.nombres) {
    Secuencia s;
    s.Texto(n.nombre, corto ? 21 : 41);
    s.Texto(n.abrev, 5);
    if (v >= 'C') s.Texto(n.abrev8, 9);
    if (v >= '5') s.U8(n.pond);
    if (v >= 'D') {
      s.I32(n.fondo);
      s.I32(n.estilo);
      s.I32(n.fuente);
    }
    b += s.b;
  }
  // One byte per hour before "9", one per slot after: 5 days of 6 hours take 30 or 60 bytes.
  const std::size_t patron = static_cast<std::size_t>(d.dias * d.horas * (v >= '9' ? 2 : 1));
  for (const auto* tipo : {&d.grupos, &d.profesores, &d.aulas}) {
    // Each kind writes all its records first and then all its patterns, not the two in turn.
    for (const EntidadVieja& e : *tipo) b += RegistroEntidad(v, e);
    for (const EntidadVieja& e : *tipo) {
      Registro r(patron);
      // Fills with dots rather than zeros, so a test need give only the start of a pattern.
      r.b.assign(patron, '.');
      r.Texto(0, e.patron, patron);
      b += r.b;
    }
  }
  for (const LineaVieja& l : d.lineas) b += RegistroLinea(v, l);
  if (v >= 'A')
    for (const AsigProfVieja& a : d.asigProfs) {
      // Ten teacher codes of 5 bytes start at 15, ten group counts at 65 and ten uses at 75, so
      // the last use is byte 84 of 85.
      Registro r(85);
      r.Texto(0, a.asig, 4);
      r.Texto(5, a.nivel, 5);
      r.Texto(11, a.curso, 3);
      for (std::size_t k = 0; k < a.profesores.size() && k < 10; ++k) {
        r.Texto(15 + 5 * k, a.profesores[k], 4);
        if (k < a.grupos.size()) r.U8(65 + k, a.grupos[k]);
        if (k < a.usos.size()) r.U8(75 + k, a.usos[k]);
      }
      b += r.b;
    }
  if (v >= '4') {
    Registro r(1200);
    // At most 1199 characters, so that a zero always closes the text.
    r.Texto(0, d.comentario, 1199);
    b += r.b;
  }
  // The table has a fixed 1000 records of 16 bytes, whether a colour is set or not. With
  // conexionColor = -1 no index matches and it stays zero.
  if (v >= 'D')
    for (int c = 0; c < 1000; ++c) {
      Registro r(16);
      if (c == d.conexionColor) {
        r.I32(4, d.color);
        r.I32(8, 3);
        r.I32(12, 0x00FFFFFF);
      }
      b += r.b;
    }
  return b;
}

// One session of a legacy solution file. Before "9" casilla and duracion are the bytes
// as stored (hours; 0xFF unplaced); from "9" slots.
struct SesionVieja {
  // Codes, not indices: the reader has to look them up in the loaded data file. An empty one names
  // nothing.
  std::string asig, grup, prof, profElegido, aula, aulaElegida, grupR, profR, aulaR;
  int enlace = 0, marcas = 0, casilla = 0, duracion = 2, alumnos = 0;
  char tipo = 0;
  int conexion = 29999, desplazamiento = 0, posicion = 0, unidades = 1, id = 29999;
  int nivel = 29999, flex = 29999;
  // Written in "D" alone, where 'F' marks conexion as a flexible connection. From "E" on, flex has
  // a field of its own.
  char marcaFlex = 0;
  int disgregada = 0, fila = 255, columna = 255;
};

// From "E" the record has 78 bytes at fixed offsets. Before that it grows with the version: 33
// bytes in "8", 48 in "B", 68 in "D". The chosen teacher appears from "A" and the reassigned codes
// from "D".
inline std::string RegistroSesion(char v, const SesionVieja& s) {
  if (v >= 'E') {
    Registro r(78);
    int k = 0;
    for (const std::string* c : {&s.asig, &s.grup, &s.prof, &s.profElegido, &s.aula, &s.aulaElegida, &s.grupR,
                                 &s.profR, &s.aulaR})
      r.Texto(5 * k++, *c, 4);
    r.I16(46, s.enlace);
    r.U8(48, s.marcas);
    r.I16(50, s.casilla);
    r.U8(52, s.duracion);
    r.I16(54, s.alumnos);
    r.U8(56, s.tipo);
    r.I16(58, s.conexion);
    r.I16(60, s.desplazamiento);
    r.I16(62, s.posicion);
    r.I16(64, s.unidades);
    r.I16(66, s.id);
    r.I16(70, s.nivel);
    r.I16(72, s.flex);
    r.U8(74, s.disgregada);
    r.U8(75, s.fila);
    r.U8(76, s.columna);
    return r.b;
  }
  Secuencia q;
  std::vector<const std::string*> codigos = {&s.asig, &s.grup, &s.prof};
  if (v >= 'A') codigos.push_back(&s.profElegido);
  codigos.push_back(&s.aula);
  codigos.push_back(&s.aulaElegida);
  if (v == 'D')
    for (const std::string* c : {&s.grupR, &s.profR, &s.aulaR}) codigos.push_back(c);
  for (const std::string* c : codigos) q.Texto(*c, 5);
  if (v == 'D') q.Saltar(1);
  q.I16(s.enlace);
  if (v >= 'B') q.Saltar(1);
  q.U8(s.marcas);
  if (v < '9') {
    q.U8(s.casilla);
    q.U8(s.duracion);
  } else {
    q.I16(s.casilla);
    q.U8(s.duracion);
  }
  q.I16(s.alumnos);
  if (v == 'D') q.Saltar(1);
  q.U8(s.tipo);
  // Earlier versions end here, without a connection, so the reader must take it from the subject
  // line.
  if (v >= 'B') {
    if (v == 'D') q.Saltar(1);
    q.I16(s.conexion);
    q.I16(s.posicion);
    q.I16(s.id);
    if (v == 'D') {
      q.Saltar(1);
      q.U8(s.marcaFlex);
      q.I16(s.nivel);
    } else {
      q.Saltar(2);
    }
  }
  return q.b;
}

inline std::string ArchivoSolucionViejo(char v, const std::vector<SesionVieja>& sesiones,
                                        const std::string& comentario = "") {
  // The header holds the last index, not the count: three sessions write 2 and an empty list
  // writes -1.
  std::string b = Firma(v) + " " + std::to_string(static_cast<int>(sesiones.size()) - 1) + "\n";
  for (const SesionVieja& s : sesiones) b += RegistroSesion(v, s);
  Registro r(1200);
  r.Texto(0, comentario, 1199);
  return b + r.b;
}

struct TextoViejo {
  int casilla = 0;  // 0xFF (before "9", "A") or 65535: not in use
  std::string prof{}, grup{}, aula{};
  std::vector<std::string> lineas{};
};

// A cuenta of 0 or more goes into the header instead of the real number of texts, so a file can
// announce more than it holds.
inline std::string ArchivoTextosViejo(char v, const std::vector<TextoViejo>& textos, int cuenta = -1) {
  if (cuenta < 0) cuenta = static_cast<int>(textos.size());
  std::string b = Firma(v) + " " + std::to_string(cuenta) + "\n";
  for (const TextoViejo& t : textos) {
    const bool ancho = v == '9' || v >= 'B';
    // The slot takes two bytes in "9" and from "B", and one before "9". In "A" it is one byte
    // followed by a zero, so the codes begin at 2 there as well. Five lines of 26 bytes follow the
    // three codes.
    const std::size_t base = ancho ? 2 : v == 'A' ? 2 : 1;
    Registro r(base + 15 + 130);
    if (ancho) r.I16(0, t.casilla);
    else r.U8(0, t.casilla);
    r.Texto(base, t.prof, 4);
    r.Texto(base + 5, t.grup, 4);
    r.Texto(base + 10, t.aula, 4);
    for (std::size_t k = 0; k < t.lineas.size() && k < 5; ++k) r.Texto(base + 15 + 26 * k, t.lineas[k], 25);
    b += r.b;
  }
  return b;
}

}  // namespace legado
