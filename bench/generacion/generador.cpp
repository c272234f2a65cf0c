/*
 * Builds a random school backwards: it first fills every group's week with a timetable, then
 * derives lines, teachers, rooms and forbidden hours that fit it. Construir runs the steps in a
 * fixed order over shared tables, and since they all draw from one generator, adding or moving a
 * draw changes every school that follows from a seed. Until the last step, time is an hour index q
 * from 0 to semana_ - 1; Casilla turns it into a model slot, two per hour. Only Llenar writes to
 * the global model, and it also returns the built starts, so the timetable can be replayed.
 */
#include "bench/generacion/generador.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"

namespace {

constexpr int kDias = 5;
constexpr int kCorte = 3;  // the break after the third hour
// Teachers' weekly hours: each teacher's own, drawn between these.
constexpr int kCargaMinima = 18, kCargaTope = 25;
// Negative, so that they cannot be taken for a line index in celdas_.
constexpr int kLibre = -1, kFlexible = -2;
// Names each group can draw from: the 36 of kTablaMaterias, then 84 made up as S000 to S083.
constexpr int kNombres = 120;
// The most hours the closing type 'B' line of a group may take when lines are limited.
constexpr int kMaxElementos = 14;

// The room a subject needs: its group's room, or one of the shared rooms of a kind.
enum TipoAula { kAulaGrupo, kLaboratorio, kInformatica, kGimnasio, kMusica, kPlastica, kTiposAula };
// In the order of TipoAula, which indexes it.
constexpr const char* kNombreTipoAula[kTiposAula] = {"Aula", "Laboratorio", "Informatica", "Gimnasio",
                                                     "Musica", "Plastica"};

struct Materia {
  const char* abrev;
  const char* nombre;
  int pond;
  TipoAula aula;
};

const Materia kTablaMaterias[] = {
    {"MAT", "Matematicas", 5, kAulaGrupo},     {"LEN", "Lengua", 5, kAulaGrupo},
    {"ING", "Ingles", 4, kAulaGrupo},          {"GEH", "Geografia e Historia", 3, kAulaGrupo},
    {"BIG", "Biologia y Geologia", 4, kLaboratorio}, {"FYQ", "Fisica y Quimica", 4, kLaboratorio},
    {"EF", "Educacion Fisica", 1, kGimnasio},  {"MUS", "Musica", 2, kMusica},
    {"PLA", "Plastica", 2, kPlastica},         {"TEC", "Tecnologia", 3, kInformatica},
    {"INF", "Informatica", 2, kInformatica},   {"FRA", "Frances", 3, kAulaGrupo},
    {"LAT", "Latin", 4, kAulaGrupo},           {"GRI", "Griego", 4, kAulaGrupo},
    {"FIL", "Filosofia", 3, kAulaGrupo},       {"ECO", "Economia", 3, kAulaGrupo},
    {"TUT", "Tutoria", 1, kAulaGrupo},         {"REL", "Religion", 1, kAulaGrupo},
    {"VAL", "Valores Eticos", 1, kAulaGrupo},  {"ALE", "Aleman", 3, kAulaGrupo},
    {"CUL", "Cultura Clasica", 2, kAulaGrupo}, {"DIB", "Dibujo Tecnico", 3, kPlastica},
    {"HMC", "Historia del Mundo", 3, kAulaGrupo}, {"QUI", "Quimica", 4, kLaboratorio},
    {"FIS", "Fisica", 4, kLaboratorio},        {"BIO", "Biologia", 4, kLaboratorio},
    {"GEO", "Geografia", 3, kAulaGrupo},       {"HIS", "Historia", 3, kAulaGrupo},
    {"LIT", "Literatura", 3, kAulaGrupo},      {"ART", "Artes Escenicas", 2, kMusica},
    {"ROB", "Robotica", 2, kInformatica},      {"TIC", "Tecnologias de la Informacion", 2, kInformatica},
    {"EMP", "Empresa", 3, kAulaGrupo},         {"PSI", "Psicologia", 2, kAulaGrupo},
    {"CCN", "Ciencias de la Naturaleza", 3, kLaboratorio}, {"ORA", "Oratoria", 1, kAulaGrupo},
};
constexpr int kMaterias = static_cast<int>(std::size(kTablaMaterias));

// One subject line of a group. The connected sessions are only in sesicon; bloques and sencillas
// hold the line's own. For a flexible line ocupa has more hours than horas: it may teach 2 hours
// but hold all 5 of its connection.
struct Linea {
  int grupo = -1, nombre = -1;
  int ncon = kNinguno, nconflex = kNinguno, nivel = kNinguno;
  std::string sesicon;                   // the connected sessions ("211", "11")
  std::vector<int> bloques, sencillas;   // own sessions: their first hour
  int horas = 0;                         // hours taught
  std::uint64_t ocupa = 0;               // hours taught, or held for a flexible connection
  char tipo = '\0';
  int profesor = -1, aula = -1;
};

// carga counts hours taught, while ocupa and porDia count hours held, so with flexible lines the
// days can add up to more than carga.
struct Profesor {
  int contrato = 0;  // the weekly hours the teacher can take
  int carga = 0;
  std::uint64_t ocupa = 0;
  std::array<int, kDias> porDia{};
};

class Constructor {
 public:
  explicit Constructor(const TOpcionesEscuela& o) : opciones_(o), azar_(o.semilla) {}

  // The steps depend on each other: connections need hours free in several groups at once, so they
  // go before Repartir fills each week, and teachers, rooms and patterns can only be fitted to
  // finished lines. Throws when the school does not fit the model.
  TEscuelaGenerada Construir() {
    horas_ = Azar(2) ? 7 : 6;
    semana_ = kDias * horas_;
    // The requested sessions are rounded to whole groups. For 1000 sessions, a 30-hour week gives
    // 33 groups (990 sessions) and a 35-hour week gives 29 (1015).
    numGrupos_ = opciones_.capacidad
                     ? std::min(CapGrupos, CapSesiones / semana_)
                     : std::max(2, static_cast<int>(std::lround(opciones_.sesiones / double(semana_))));
    if (numGrupos_ > CapGrupos || numGrupos_ * semana_ > CapSesiones)
      throw std::runtime_error("la escuela pedida no cabe en CapGrupos o CapSesiones");
    // In a school at capacity each group gets an equal share of the line table; -1 means no limit.
    topeLineasGrupo_ = opciones_.capacidad ? CapAsignaturas / numGrupos_ : -1;
    columnas_.assign(CapConexiones, {});
    Grupos();
    for (const std::vector<int>& curso : cursos_) Conexiones(curso);
    for (int g = 0; g < numGrupos_; ++g) Repartir(g);
    Profesores();
    Aulas();
    Patrones();
    return Llenar();
  }

 private:
  // A number from 0 to n - 1. For n of 1 or less it gives 0 without using up a draw.
  int Azar(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(azar_); }
  bool Prob(double p) { return std::uniform_real_distribution<double>(0, 1)(azar_) < p; }
  template <typename V>
  void Barajar(V& v) {
    std::shuffle(v.begin(), v.end(), azar_);
  }

  int Hora(int d, int h) const { return d * horas_ + h; }
  // A week has at most 5 * 7 = 35 hours, so one 64-bit mask holds it.
  static std::uint64_t Bit(int q) { return std::uint64_t{1} << q; }
  // With 6 hours a day, day 1 is bits 6 to 11.
  std::uint64_t MascaraDia(int d) const { return ((std::uint64_t{1} << horas_) - 1) << (d * horas_); }
  // The model slot of an hour.
  int Casilla(int q) const { return (q / horas_) * 2 * horas_ + 2 * (q % horas_); }
  // A two-hour block from hour h must not cross the break.
  bool BloquePosible(int h) const { return h + 1 < horas_ && h + 1 != kCorte; }

  // Each group gets its own order of names, the table's subjects before the made-up ones, so S
  // codes appear only once a group has used all 36 real subjects.
  void Grupos() {
    celdas_.assign(numGrupos_, std::vector<int>(semana_, kLibre));
    lineasGrupo_.assign(numGrupos_, 0);
    ordenNombres_.resize(numGrupos_);
    siguienteNombre_.assign(numGrupos_, 0);
    for (int g = 0; g < numGrupos_; ++g) {
      std::vector<int> base(kMaterias), resto(kNombres - kMaterias);
      for (int i = 0; i < kMaterias; ++i) base[i] = i;
      for (int i = 0; i < kNombres - kMaterias; ++i) resto[i] = kMaterias + i;
      Barajar(base);
      Barajar(resto);
      ordenNombres_[g] = base;
      ordenNombres_[g].insert(ordenNombres_[g].end(), resto.begin(), resto.end());
    }
    // Courses of three to five groups.
    for (int g = 0; g < numGrupos_;) {
      // The last course takes what is left: with 4 groups remaining and a draw of 3, the final
      // course has a single group, which Conexiones passes over.
      const int n = std::min(3 + Azar(3), numGrupos_ - g);
      std::vector<int> curso;
      for (int k = 0; k < n; ++k) {
        cursoDe_.push_back(static_cast<int>(cursos_.size()));
        letraDe_.push_back(static_cast<char>('A' + k));
        curso.push_back(g++);
      }
      cursos_.push_back(curso);
    }
  }

  // Hands out each name at most once per group, so two lines of a group never share a subject.
  int SiguienteNombre(int g) {
    if (siguienteNombre_[g] >= kNombres) throw std::runtime_error("un grupo con demasiadas asignaturas");
    return ordenNombres_[g][siguienteNombre_[g]++];
  }

  // Returns an index because a later push_back may move the lines; a reference or pointer to one
  // must not be kept across this call.
  int NuevaLinea(Linea l) {
    lineas_.push_back(std::move(l));
    ++lineasGrupo_[lineas_.back().grupo];
    return static_cast<int>(lineas_.size()) - 1;
  }

  // Keeps the group's cell, the line's mask and its hour count in step. The hour must be free,
  // which the callers check; marking it twice would count it twice.
  void Marcar(int i, int q) {
    Linea& l = lineas_[i];
    celdas_[l.grupo][q] = i;
    l.ocupa |= Bit(q);
    ++l.horas;
  }

  // k must not exceed the course's size, or resize would pad the list with group 0.
  std::vector<int> Elegir(const std::vector<int>& curso, int k) {
    std::vector<int> v = curso;
    Barajar(v);
    v.resize(k);
    return v;
  }

  bool LibreEn(const std::vector<int>& grupos, int q) const {
    return std::all_of(grupos.begin(), grupos.end(), [&](int g) { return celdas_[g][q] == kLibre; });
  }

  void Conexiones(const std::vector<int>& curso) {
    if (curso.size() < 2) return;
    // Gives no normal connection in 30% of courses, one in 45.5% and two in 24.5%. These are
    // attempts: each may give up for lack of common hours.
    const int normales = Prob(0.3) ? 0 : Prob(0.65) ? 1 : 2;
    for (int k = 0; k < normales; ++k) ConexionNormal(curso);
    if (Prob(0.4)) ConexionFlexible(curso);
  }

  // Two to four groups of the course take lines taught at the same hours.
  void ConexionNormal(const std::vector<int>& curso) {
    // Numbers run from 1 to CapConexiones - 1, so the last one usable has been given.
    if (numConexiones_ >= CapConexiones - 1) return;
    const int k = 2 + Azar(std::min<int>(4, static_cast<int>(curso.size())) - 1);
    const std::vector<int> grupos = Elegir(curso, k);
    const int n = 2 + Azar(3);
    std::vector<int> elementos;
    if (Prob(0.3)) elementos.push_back(2);
    // Adds single hours up to n hours in all; a leading block counts as one element but two hours.
    // For n = 3 with a block the list is {2, 1}, and sesicon becomes "21".
    while (static_cast<int>(elementos.size()) + (elementos.empty() || elementos[0] != 2 ? 0 : 1) < n)
      elementos.push_back(1);
    std::vector<int> dias = {0, 1, 2, 3, 4};
    Barajar(dias);
    std::vector<int> inicios;
    // di never goes back, so each element falls on a day of its own. A day without room for the
    // current element is dropped for the later ones too.
    std::size_t di = 0;
    for (int e : elementos) {
      bool hecho = false;
      while (!hecho && di < dias.size()) {
        const int d = dias[di++];
        std::vector<int> posibles;
        for (int h = 0; h < horas_; ++h) {
          if (!LibreEn(grupos, Hora(d, h))) continue;
          // Both hours of a block must be free in all the groups, within one day and on the same
          // side of the break.
          if (e == 2 && (!BloquePosible(h) || !LibreEn(grupos, Hora(d, h + 1)))) continue;
          posibles.push_back(Hora(d, h));
        }
        if (posibles.empty()) continue;
        inicios.push_back(posibles[Azar(static_cast<int>(posibles.size()))]);
        hecho = true;
      }
      // Nothing has been marked or numbered yet, so giving up here leaves no half-built
      // connection.
      if (!hecho) return;
    }
    // Numbering starts at 1; columnas_[0] stays empty.
    const int c = ++numConexiones_;
    ++normales_;
    std::string sesicon;
    for (std::size_t j = 0; j < elementos.size(); ++j) {
      sesicon += static_cast<char>('0' + elementos[j]);
      // One column per hour, so a block adds two. With 6 hours a day, a block at hour 8 gives
      // slots 16 and 18.
      columnas_[c].push_back(Casilla(inicios[j]));
      if (elementos[j] == 2) columnas_[c].push_back(Casilla(inicios[j] + 1));
    }
    for (int g : grupos) {
      Linea l;
      l.grupo = g;
      l.nombre = SiguienteNombre(g);
      l.ncon = c;
      l.sesicon = sesicon;
      const int i = NuevaLinea(std::move(l));
      std::uint64_t dias = 0;
      for (std::size_t j = 0; j < elementos.size(); ++j) {
        for (int u = 0; u < elementos[j]; ++u) Marcar(i, inicios[j] + u);
        // A mask of days here, not of hours, hiding the outer list of the same name. It keeps the
        // line's own extra session off the days the connection uses.
        dias |= Bit(inicios[j] / horas_);
      }
      // Some lines add a session of their own on another day.
      if (Prob(0.25)) {
        std::vector<int> posibles;
        for (int d = 0; d < kDias; ++d)
          if (!(dias & Bit(d)))
            for (int h = 0; h < horas_; ++h)
              if (celdas_[g][Hora(d, h)] == kLibre) posibles.push_back(Hora(d, h));
        if (!posibles.empty()) {
          const int q = posibles[Azar(static_cast<int>(posibles.size()))];
          Marcar(i, q);
          // Goes into sencillas and not sesicon, because the other groups do not share it.
          lineas_[i].sencillas.push_back(q);
        }
      }
    }
  }

  // Two to four groups of the course are the levels; each level's lines fill the same
  // two to five hours, on different days, in whatever order the matrix is built.
  void ConexionFlexible(const std::vector<int>& curso) {
    if (numConexiones_ >= CapConexiones - 1) return;
    const int k = 2 + Azar(std::min<int>(4, static_cast<int>(curso.size())) - 1);
    const std::vector<int> grupos = Elegir(curso, k);
    // Two to five hours, at most one per day. If the days cannot supply them all, the attempt ends
    // before a number is used.
    const int m = 2 + Azar(4);
    std::vector<int> dias = {0, 1, 2, 3, 4};
    Barajar(dias);
    std::vector<int> horas;
    for (int d : dias) {
      if (static_cast<int>(horas.size()) == m) break;
      std::vector<int> posibles;
      for (int h = 0; h < horas_; ++h)
        if (LibreEn(grupos, Hora(d, h))) posibles.push_back(Hora(d, h));
      if (!posibles.empty()) horas.push_back(posibles[Azar(static_cast<int>(posibles.size()))]);
    }
    if (static_cast<int>(horas.size()) < m) return;
    const int c = ++numConexiones_;
    ++flexibles_;
    std::uint64_t mascara = 0;
    for (int q : horas) {
      mascara |= Bit(q);
      columnas_[c].push_back(Casilla(q));
    }
    for (int nivel = 0; nivel < k; ++nivel) {
      const int g = grupos[nivel];
      // The hours are taken but belong to no single line, as the level's lines share them. The
      // mark keeps Repartir and later connections out.
      for (int q : horas) celdas_[g][q] = kFlexible;
      // Splits the level's hours among lines of one to three hours. For m = 5, draws of 2 and 3
      // give "11" and "111". The parts always add up to m, which keeps the group's week exactly
      // full.
      for (int resto = m; resto > 0;) {
        const int parte = 1 + Azar(std::min(3, resto));
        Linea l;
        l.grupo = g;
        l.nombre = SiguienteNombre(g);
        l.nconflex = c;
        l.nivel = nivel + 1;
        l.sesicon.assign(parte, '1');
        l.horas = parte;
        // Which of the hours this line will teach is not fixed here, so it holds all of them and
        // its teacher must be free throughout.
        l.ocupa = mascara;
        NuevaLinea(std::move(l));
        resto -= parte;
      }
    }
  }

  // Picks by running down the percentages: with the normal ones, r = 40 becomes 32, then 10, which
  // is under 25, so the line has 3 hours. Each row must add up to 100. The means are 3.27 hours a
  // line normally and 2.05 at capacity.
  int HorasLinea() {
    static constexpr int kNormal[] = {8, 22, 25, 25, 20};     // 1..5 hours
    static constexpr int kCapacidad[] = {30, 40, 25, 5, 0};   // shorter: more lines
    const int* pesos = opciones_.capacidad ? kCapacidad : kNormal;
    int r = Azar(100);
    for (int h = 0; h < 5; ++h) {
      if (r < pesos[h]) return h + 1;
      r -= pesos[h];
    }
    return 3;
  }

  // The group's free hours become its own lines: 1 to 5 hours on different days, some with
  // a two-hour block, some (type 'B') free to repeat a day.
  void Repartir(int g) {
    // Each pass recounts the free hours and turns some of them into one line. At least one hour is
    // marked per pass, so the loop ends with the group's week full.
    std::vector<int>& celdas = celdas_[g];
    for (;;) {
      std::vector<std::vector<int>> libres(kDias);
      int total = 0;
      for (int q = 0; q < semana_; ++q)
        if (celdas[q] == kLibre) {
          libres[q / horas_].push_back(q);
          ++total;
        }
      if (total == 0) return;
      // Only one line is left within the limit, so it must take every remaining hour. Lines from
      // connections count towards the limit as well.
      const bool ultima = topeLineasGrupo_ >= 0 && lineasGrupo_[g] >= topeLineasGrupo_ - 1;
      int h = std::min(HorasLinea(), total);
      Linea nueva;
      nueva.grupo = g;
      nueva.nombre = SiguienteNombre(g);
      if (ultima || Prob(0.06)) {
        // Type 'B': any free hours, days repeated.
        if (ultima) {
          if (total > kMaxElementos) throw std::runtime_error("las lineas no caben en CapAsignaturas");
          h = total;
        }
        nueva.tipo = 'B';
        const int i = NuevaLinea(std::move(nueva));
        std::vector<int> todas;
        for (const auto& dia : libres) todas.insert(todas.end(), dia.begin(), dia.end());
        Barajar(todas);
        for (int j = 0; j < h; ++j) {
          Marcar(i, todas[j]);
          lineas_[i].sencillas.push_back(todas[j]);
        }
        ++lineasB_;
        continue;
      }
      std::vector<int> orden;
      for (int d = 0; d < kDias; ++d)
        if (!libres[d].empty()) orden.push_back(d);
      Barajar(orden);
      // Days with most free hours come first, which evens out what is left for later lines. The
      // shuffle before the stable sort makes ties random.
      std::stable_sort(orden.begin(), orden.end(),
                       [&](int a, int b) { return libres[a].size() > libres[b].size(); });
      const int i = NuevaLinea(std::move(nueva));
      std::vector<bool> usado(kDias, false);
      int sencillas = h;
      if (h >= 2 && Prob(0.3)) {
        // Takes the first day in the order that has room for a block. BloquePosible guarantees
        // that q + 1 is still the same day, so the index stays in range.
        for (int d : orden) {
          std::vector<int> posibles;
          for (int q : libres[d])
            if (BloquePosible(q % horas_) && celdas[q + 1] == kLibre) posibles.push_back(q);
          if (posibles.empty()) continue;
          const int q = posibles[Azar(static_cast<int>(posibles.size()))];
          Marcar(i, q);
          Marcar(i, q + 1);
          lineas_[i].bloques.push_back(q);
          usado[d] = true;
          sencillas -= 2;
          ++bloques_;
          break;
        }
      }
      // One single hour per unused day. If the days run out first, the line ends up shorter than h
      // and the hours left over go to later passes: h = 5 with two free days and no block gives a
      // 2-hour line.
      for (int d : orden) {
        if (sencillas <= 0) break;
        if (usado[d]) continue;
        // libres was filled before the block was marked, but the block's day is in usado, so its
        // outdated list is not read.
        const int q = libres[d][Azar(static_cast<int>(libres[d].size()))];
        Marcar(i, q);
        lineas_[i].sencillas.push_back(q);
        usado[d] = true;
        --sencillas;
      }
    }
  }

  Profesor NuevoProfesor() {
    Profesor f;
    f.contrato = kCargaMinima + Azar(kCargaTope - kCargaMinima + 1);
    return f;
  }

  // Each teacher has weekly hours of their own, from 18 to 25. Each line gets the teacher
  // with most hours left who is free at all its hours, within those hours and a day's hours
  // short of a full day; a new teacher when none is.
  void Profesores() {
    int total = 0;
    for (const Linea& l : lineas_) total += l.horas;
    // Total hours divided by the mean contract of 21.5, rounded up: 990 hours start with 47
    // teachers.
    const int inicial = std::max(1, (2 * total + kCargaMinima + kCargaTope - 1) / (kCargaMinima + kCargaTope));
    profesores_.clear();
    for (int p = 0; p < inicial; ++p) profesores_.push_back(NuevoProfesor());
    const int maxDia = horas_ - 1;
    std::vector<int> orden(lineas_.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<int>(i);
    Barajar(orden);
    // Lines that hold most hours are the hardest to fit, so they choose first. The count is of
    // hours held, which puts flexible lines ahead of their taught hours.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
      return std::popcount(lineas_[a].ocupa) > std::popcount(lineas_[b].ocupa);
    });
    for (int i : orden) {
      Linea& l = lineas_[i];
      std::array<int, kDias> dia{};
      for (int d = 0; d < kDias; ++d) dia[d] = std::popcount(l.ocupa & MascaraDia(d));
      const int n = static_cast<int>(profesores_.size());
      // The search starts at a random teacher, and only a strictly larger remainder replaces the
      // choice, so ties do not always go to the first ones.
      const int desde = Azar(n);
      int elegido = -1;
      for (int k = 0; k < n; ++k) {
        const int p = (desde + k) % n;
        const Profesor& f = profesores_[p];
        // The contract is compared with hours taught, the overlap with hours held.
        if (f.carga + l.horas > f.contrato || (f.ocupa & l.ocupa)) continue;
        bool cabe = true;
        for (int d = 0; d < kDias && cabe; ++d) cabe = f.porDia[d] + dia[d] <= maxDia;
        const auto resto = [](const Profesor& x) { return x.contrato - x.carga; };
        if (cabe && (elegido < 0 || resto(f) > resto(profesores_[elegido]))) elegido = p;
      }
      if (elegido < 0) {
        if (n >= CapProfesores) throw std::runtime_error("los profesores no caben en CapProfesores");
        // The new teacher's contract is not checked: its minimum of 18 hours is above the 14 of
        // the longest line.
        profesores_.push_back(NuevoProfesor());
        elegido = n;
      }
      Profesor& f = profesores_[elegido];
      f.carga += l.horas;
      f.ocupa |= l.ocupa;
      for (int d = 0; d < kDias; ++d) f.porDia[d] += dia[d];
      l.profesor = elegido;
    }
  }

  // Every group has its room; the subjects that need one share laboratories, computer
  // rooms, music and art rooms and gyms (two classes at once) as long as rooms are left.
  void Aulas() {
    // Rooms 0 to numGrupos_ - 1 are the groups' own, with the group's index; shared rooms are
    // added after them, and tipoDe_ and usoAula_ grow together.
    tipoDe_.assign(numGrupos_, kAulaGrupo);
    usoAula_.assign(numGrupos_, std::vector<int>(semana_, 0));
    std::array<int, kTiposAula> horasTipo{}, tope{};
    // Flexible lines and made-up subjects stay in the group's room.
    auto tipo = [&](const Linea& l) {
      return l.nconflex != kNinguno || l.nombre >= kMaterias ? kAulaGrupo : kTablaMaterias[l.nombre].aula;
    };
    for (const Linea& l : lineas_) horasTipo[tipo(l)] += l.horas;
    // Enough rooms for 60% use, plus one. With a 30-hour week, 40 laboratory hours give 40 / 18,
    // rounded up to 3, so at most 4 laboratories.
    for (int t = 1; t < kTiposAula; ++t)
      tope[t] = static_cast<int>(std::ceil(horasTipo[t] / (0.6 * semana_))) + 1;
    std::array<std::vector<int>, kTiposAula> salas;
    for (Linea& l : lineas_) {
      const TipoAula t = tipo(l);
      l.aula = l.grupo;
      if (t == kAulaGrupo) continue;
      // Two lines of one normal connection are one chain: a room shared at once by two
      // members of a chain keeps only one of them in its layers, so they never share one.
      const int cabida = t == kGimnasio && l.ncon == kNinguno ? 2 : 1;
      // A line of a normal connection accepts only hours when the room is empty, while other lines
      // may use it up to cabida.
      auto cabe = [&](int a) {
        for (int q = 0; q < semana_; ++q)
          if ((l.ocupa & Bit(q)) && (usoAula_[a][q] + 1 > cabida || (l.ncon != kNinguno && usoAula_[a][q] > 0)))
            return false;
        return true;
      };
      int elegida = -1;
      for (int a : salas[t])
        if (cabe(a)) {
          elegida = a;
          break;
        }
      if (elegida < 0 && static_cast<int>(salas[t].size()) < tope[t] &&
          static_cast<int>(usoAula_.size()) < CapAulas) {
        elegida = static_cast<int>(usoAula_.size());
        usoAula_.push_back(std::vector<int>(semana_, 0));
        tipoDe_.push_back(t);
        salas[t].push_back(elegida);
      }
      // No shared room fits and no more may be added: the line keeps its group's room, already
      // assigned above. That use is not counted in usoAula_.
      if (elegida < 0) continue;
      l.aula = elegida;
      for (int q = 0; q < semana_; ++q)
        if (l.ocupa & Bit(q)) ++usoAula_[elegida][q];
    }
  }

  // Prohibited and closed hours only where the timetable built leaves the teacher or the
  // shared room free.
  void Patrones() {
    // One character per hour. An hour held for a flexible connection counts as busy, so it is
    // never marked.
    cuadroProfesor_.assign(profesores_.size(), std::string(semana_, '.'));
    for (std::size_t p = 0; p < profesores_.size(); ++p) {
      std::vector<int> libres;
      for (int q = 0; q < semana_; ++q)
        if (!(profesores_[p].ocupa & Bit(q))) libres.push_back(q);
      Barajar(libres);
      // j runs on from the 'x' hours to the 'z' ones, so no hour gets both marks.
      std::size_t j = 0;
      if (Prob(0.6))
        for (int n = 1 + Azar(4); n > 0 && j < libres.size(); --n, ++prohibidas_)
          cuadroProfesor_[p][libres[j++]] = 'x';
      if (Prob(0.25))
        for (int n = 1 + Azar(3); n > 0 && j < libres.size(); --n, ++cerradas_)
          cuadroProfesor_[p][libres[j++]] = 'z';
    }
    cuadroAula_.assign(usoAula_.size(), std::string());
    for (std::size_t a = 0; a < usoAula_.size(); ++a) {
      // The '2' of a gym matches the two classes that Aulas may put there at once.
      cuadroAula_[a].assign(semana_, tipoDe_[a] == kGimnasio ? '2' : '.');
      // Group rooms are left open: their use is not recorded in usoAula_, so they would look free
      // at every hour.
      if (tipoDe_[a] == kAulaGrupo || !Prob(0.5)) continue;
      std::vector<int> libres;
      for (int q = 0; q < semana_; ++q)
        if (usoAula_[a][q] == 0) libres.push_back(q);
      Barajar(libres);
      for (int n = 1 + Azar(3); n > 0 && !libres.empty(); --n, ++cerradas_) {
        cuadroAula_[a][libres.back()] = 'z';
        libres.pop_back();
      }
    }
  }

  // Fills the rest of the field with zeros and cuts longer text to tamano - 1 bytes, so the field
  // always ends in a zero.
  static void Copiar(char* destino, std::size_t tamano, const std::string& texto) {
    std::memset(destino, 0, tamano);
    std::memcpy(destino, texto.data(), std::min(texto.size(), tamano - 1));
  }
  template <std::size_t N>
  static void Copiar(char (&destino)[N], const std::string& texto) {
    Copiar(destino, N, texto);
  }
  // Lines refer to groups, teachers and rooms by this text, so a record and its references must
  // build it from the same prefix and index. Index 7 of the groups is "G007"; codes repeat every
  // 1000.
  static std::string Codigo(char prefijo, int i) {
    char texto[8];
    std::snprintf(texto, sizeof texto, "%c%03d", prefijo, i % 1000);
    return texto;
  }
  static std::string AbrevNombre(int n) {
    if (n < kMaterias) return kTablaMaterias[n].abrev;
    return Codigo('S', n - kMaterias);
  }
  // Each hour fills its two model slots: hour 8 writes slots 16 and 17.
  void Patron(char* cuadro, const std::string& horas) const {
    for (int q = 0; q < semana_; ++q) cuadro[Casilla(q)] = cuadro[Casilla(q) + 1] = horas[q];
  }

  // Sorts the lines, checks the totals and only then replaces the global model. The position of a
  // line after sorting is its index in Asignaturas, e.bloques2 and e.sencillas alike, which is
  // what lets the built starts be found again from a session.
  TEscuelaGenerada Llenar() {
    // From here on the line indexes stored in celdas_ no longer match lineas_, so celdas_ must not
    // be used below.
    std::stable_sort(lineas_.begin(), lineas_.end(),
                     [](const Linea& a, const Linea& b) { return a.grupo < b.grupo; });
    TEscuelaGenerada e;
    e.dias = kDias;
    e.horas = horas_;
    e.grupos = numGrupos_;
    e.profesores = static_cast<int>(profesores_.size());
    e.aulas = static_cast<int>(usoAula_.size());
    e.lineas = static_cast<int>(lineas_.size());
    e.nombres = kNombres;
    e.conexiones = normales_;
    e.flexibles = flexibles_;
    e.lineasB = lineasB_;
    e.bloques = bloques_;
    e.prohibidas = prohibidas_;
    e.cerradas = cerradas_;
    for (const Linea& l : lineas_) e.sesiones += l.horas;
    // The capacity and total checks come before VaciarModelo, so a school that does not fit throws
    // with the model's previous contents still in place.
    if (e.lineas > CapAsignaturas || e.aulas > CapAulas || e.profesores > CapProfesores ||
        e.sesiones > CapSesiones || numConexiones_ >= CapConexiones)
      throw std::runtime_error("la escuela no cabe en las capacidades del modelo");
    if (e.sesiones != numGrupos_ * semana_)
      throw std::runtime_error("el horario construido no llena la semana de cada grupo");
    // A valid starting point for the minimum, since no teacher's load exceeds kCargaTope.
    e.cargaMinima = kCargaTope;
    for (const Profesor& p : profesores_) {
      e.cargaMinima = std::min(e.cargaMinima, p.carga);
      e.cargaMaxima = std::max(e.cargaMaxima, p.carga);
    }

    VaciarModelo();
    VaciarSolucion(1);
    NumDias = kDias;
    NumHoras = horas_;
    Corte1 = kCorte;
    Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    ReconstruirBandas();
    UsarMediasHoras = ColocarEnMediasHoras = 0;
    UsarProfIndet = UsarAulaIndet = 0;
    UsarConexFlex = flexibles_ > 0 ? 1 : 0;

    for (int n = 0; n < kNombres; ++n) {
      TNombreAsig& r = NombresAsig[n];
      r.Indice = n;
      const std::string abrev = AbrevNombre(n);
      Copiar(r.ABREV, abrev);
      Copiar(r.ABREV8, abrev);
      Copiar(r.NOMBRE, n < kMaterias ? std::string(kTablaMaterias[n].nombre) : "Asignatura " + abrev);
      // Made-up subjects cycle through 1 to 5: name 36 gets 1 + 36 % 5 = 2.
      r.POND = static_cast<std::uint8_t>(n < kMaterias ? kTablaMaterias[n].pond : 1 + n % 5);
      r.COLORFONDO = ColorConexion(n);
      r.ESTILOFOND = 0;
      r.COLORFUENT = 0;
    }
    NumNombresAsig = kNombres;

    static const char* const kNiveles[] = {"1ESO", "2ESO", "3ESO", "4ESO", "1BAC", "2BAC"};
    for (int g = 0; g < numGrupos_; ++g) {
      TEntidad& r = FichasGrupos[g];
      r.Indice = g;
      r.N = g + 1;
      const int curso = cursoDe_[g];
      Copiar(r.G.TURNO, "M");
      // Six levels, repeated with a higher CURSO: course 7 is "2ESO" with CURSO "2".
      Copiar(r.G.NIVEL, kNiveles[curso % 6]);
      Copiar(r.G.CURSO, std::to_string(curso / 6 + 1));
      r.G.GRUPO[0] = letraDe_[g];
      Copiar(r.ABREV, Codigo('G', g));
      r.MAXALUM = 30;
    }
    NumGrupos = numGrupos_;

    int maxDia = 1;
    for (std::size_t p = 0; p < profesores_.size(); ++p) {
      TEntidad& r = FichasProfesores[p];
      r.Indice = static_cast<int>(p);
      r.N = static_cast<int>(p) + 1;
      Copiar(r.NOMBRE, "Profesor " + std::to_string(p + 1));
      Copiar(r.ABREV, Codigo('P', static_cast<int>(p)));
      const int dia = *std::max_element(profesores_[p].porDia.begin(), profesores_[p].porDia.end());
      // The daily limit is never below the teacher's busiest day as built, so the built timetable
      // respects it. In 30% of cases one spare hour is added.
      r.MAXHDIA = std::max(1, dia + (Prob(0.3) ? 1 : 0));
      r.MINHDIA = 0;
      maxDia = std::max(maxDia, r.MAXHDIA);
      Patron(r.CuadroHorario, cuadroProfesor_[p]);
    }
    NumProfesores = e.profesores;
    MaxHorasProfDia = maxDia;

    for (std::size_t a = 0; a < usoAula_.size(); ++a) {
      TEntidad& r = FichasAulas[a];
      r.Indice = static_cast<int>(a);
      r.N = static_cast<int>(a) + 1;
      const int t = tipoDe_[a];
      Copiar(r.NOMBRE, std::string(kNombreTipoAula[t]) + " " + std::to_string(a + 1));
      Copiar(r.ABREV, Codigo('A', static_cast<int>(a)));
      // Lines have 25 pupils, so a gym with 60 places takes two classes and the other rooms one.
      r.MAXALUM = t == kGimnasio ? 60 : 30;
      Patron(r.CuadroHorario, cuadroAula_[a]);
    }
    NumAulas = e.aulas;

    e.columnas.assign(CapConexiones, {});
    for (int c = 0; c < CapConexiones; ++c) e.columnas[c] = columnas_[c];
    e.bloques2.assign(lineas_.size(), {});
    e.sencillas.assign(lineas_.size(), {});
    for (std::size_t i = 0; i < lineas_.size(); ++i) {
      const Linea& l = lineas_[i];
      TAsignatura& r = Asignaturas[i];
      r.Indice = static_cast<int>(i);
      Copiar(r.ASIG, AbrevNombre(l.nombre));
      Copiar(r.GRUP, Codigo('G', l.grupo));
      Copiar(r.PROF, Codigo('P', l.profesor));
      Copiar(r.AULA[0], Codigo('A', l.aula));
      Copiar(r.NHORAS, std::to_string(l.horas));
      // Connected sessions come first, then own blocks, then own singles: sesicon "21" with one
      // single gives "211". The digits add up to the line's hours.
      std::string sesi = l.sesicon + std::string(l.bloques.size(), '2') + std::string(l.sencillas.size(), '1');
      Copiar(r.SESI, sesi);
      Copiar(r.SESICON, l.sesicon);
      r.NCON = static_cast<std::uint16_t>(l.ncon);
      r.NCONFLEX = static_cast<std::uint16_t>(l.nconflex);
      r.NIVELCON = static_cast<std::uint16_t>(l.nivel);
      r.TIPO = l.tipo;
      r.NALUM = 25;
      for (int q : l.bloques) e.bloques2[i].push_back(Casilla(q));
      for (int q : l.sencillas) e.sencillas[i].push_back(Casilla(q));
    }
    // The counts are set once the records are filled in, and HaySolucion is cleared because only
    // the school is written to the model, not its timetable.
    NumAsignaturas = e.lineas;
    NumAsigProf = NumAsigDepart = 0;
    HaySolucion = 0;
    SolucionModificada = 0;
    // The lines carry only text codes so far; AsignaClav has still to resolve them, as
    // PrepararSesiones does.
    ClavesPendientes = 1;
    return e;
  }

  TOpcionesEscuela opciones_;
  std::mt19937 azar_;
  // topeLineasGrupo_ below zero means no limit on a group's lines.
  int horas_ = 6, semana_ = 30, numGrupos_ = 0, topeLineasGrupo_ = -1;
  int numConexiones_ = 0, normales_ = 0, flexibles_ = 0;
  int lineasB_ = 0, bloques_ = 0, prohibidas_ = 0, cerradas_ = 0;
  std::vector<std::vector<int>> celdas_;  // per group and hour: line, kLibre or kFlexible
  // Indexed by group: lines made so far, course, and position of the next name in ordenNombres_.
  std::vector<int> lineasGrupo_, cursoDe_, siguienteNombre_;
  std::vector<char> letraDe_;
  std::vector<std::vector<int>> cursos_, ordenNombres_;
  std::vector<Linea> lineas_;
  std::vector<Profesor> profesores_;
  std::vector<std::vector<int>> usoAula_;  // per room and hour: classes held
  // Per room, in step with usoAula_: its TipoAula.
  std::vector<int> tipoDe_;
  std::vector<std::string> cuadroProfesor_, cuadroAula_;  // per hour
  // Per connection number: the model slot of each column.
  std::vector<std::vector<int>> columnas_;
};

}  // namespace

// Replaces the school in the global model and clears its solution. Throws std::runtime_error when
// the school cannot be built within the capacities.
TEscuelaGenerada GenerarEscuela(const TOpcionesEscuela& opciones) {
  return Constructor(opciones).Construir();
}

// The text is cut at 255 bytes.
std::string DescribirEscuela(const TEscuelaGenerada& e) {
  char texto[256];
  std::snprintf(texto, sizeof texto,
                "%dx%d, %d grupos, %d profesores (%d-%d h), %d aulas, %d lineas (%d tipo B, %d bloques), "
                "%d conexiones, %d flexibles, %d sesiones, %d horas x, %d horas z",
                e.dias, e.horas, e.grupos, e.profesores, e.cargaMinima, e.cargaMaxima, e.aulas, e.lineas,
                e.lineasB, e.bloques, e.conexiones, e.flexibles, e.sesiones, e.prohibidas, e.cerradas);
  return texto;
}
