// Comments of teachers, groups and rooms.
#include <cstring>

#include "timetable/model/comentarios.h"
#include "timetable/model/tests/escuela.h"

namespace {

// Two teachers and one group give P1 and G1 the same index 0, so the tests can show that the type
// letter, not the index alone, identifies a record.
class ComentariosTest : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    p = Profesor("P1");
    Profesor("P2");
    g = Grupo("G1");
  }
  // The whole buffer is zeroed before the copy, so no tail of a longer earlier text is left behind
  // the new one. The text must fit with its terminator, since strcpy checks no length.
  static void Escribir(const char* texto) {
    std::memset(ComentarioActual, 0, sizeof ComentarioActual);
    std::strcpy(ComentarioActual, texto);
  }
  int p = 0, g = 0;
};

TEST_F(ComentariosTest, LeerSinComentario) {
  // The leftover text shows that a read which finds nothing empties the buffer instead of leaving
  // it as it was.
  Escribir("resto");
  EXPECT_EQ(LeerComentario(FichasProfesores, p), 0);
  EXPECT_STREQ(ComentarioActual, "");
}

TEST_F(ComentariosTest, GuardarYLeerPorTipo) {
  Escribir("Tutor de 1A");
  GuardarComentario(FichasProfesores, p);
  Escribir("Grupo bilingüe");
  GuardarComentario(FichasGrupos, g);  // same index 0, another kind
  EXPECT_EQ(Comentarios[0].Tipo, 'P');
  EXPECT_EQ(Comentarios[1].Tipo, 'G');

  EXPECT_EQ(LeerComentario(FichasProfesores, p), 1);
  EXPECT_STREQ(ComentarioActual, "Tutor de 1A");
  EXPECT_EQ(LeerComentario(FichasGrupos, g), 1);
  EXPECT_STREQ(ComentarioActual, "Grupo bilingüe");
  // Index 0 already has a teacher and a group comment, yet as a room it has none.
  EXPECT_EQ(LeerComentario(FichasAulas, 0), 0);

  Escribir("Jefe de estudios");
  GuardarComentario(FichasProfesores, p);  // replaces its own record
  EXPECT_STREQ(Comentarios[0].Texto, "Jefe de estudios");
  EXPECT_EQ(Comentarios[2].Entidad, kNinguno);
}

TEST_F(ComentariosTest, LaLecturaBorraLosDuplicados) {
  for (int i : {0, 2}) {
    Comentarios[i].Tipo = 'P';
    Comentarios[i].Entidad = p;
    std::strcpy(Comentarios[i].Texto, i == 0 ? "primero" : "segundo");
  }
  Comentarios[1].Entidad = kNinguno;
  Comentarios[1].Tipo = 'G';  // a free record is cleared as it is passed
  // Overwrites "primero" up to the last byte, so the read must supply the terminator itself and
  // give one character less than the field holds.
  std::memset(Comentarios[0].Texto, 'a', kLongComentario);  // no terminator
  EXPECT_EQ(LeerComentario(FichasProfesores, p), 1);
  EXPECT_EQ(std::strlen(ComentarioActual), static_cast<std::size_t>(kLongComentario - 1));
  EXPECT_EQ(Comentarios[2].Entidad, kNinguno);
  EXPECT_EQ(Comentarios[2].Texto[0], '\0');
  EXPECT_EQ(Comentarios[1].Tipo, '\0');
}

TEST_F(ComentariosTest, GuardarUnTextoVacioDejaElComentarioComoEstaba) {
  Escribir("se queda");
  GuardarComentario(FichasProfesores, p);
  Escribir("");
  GuardarComentario(FichasProfesores, p);
  ASSERT_EQ(LeerComentario(FichasProfesores, p), 1);
  EXPECT_STREQ(ComentarioActual, "se queda");
  // Nor does an empty text take a free record for an entity without a comment.
  Escribir("");
  GuardarComentario(FichasGrupos, g);
  EXPECT_EQ(LeerComentario(FichasGrupos, g), 0);
  EXPECT_EQ(Comentarios[1].Entidad, kNinguno);
}

TEST_F(ComentariosTest, SinRegistrosLibresNoSeGuarda) {
  // Three entities: the first three records are searched, all used by others.
  for (int i = 0; i < 3; ++i) {
    Comentarios[i].Tipo = 'A';
    // Entities 40 to 42 are rooms, so none of these records can match teacher 0.
    Comentarios[i].Entidad = 40 + i;
  }
  Escribir("no cabe");
  GuardarComentario(FichasProfesores, p);
  // Also looks at the fourth record, one past those searched, to catch a text written beyond them.
  for (int i = 0; i < 4; ++i) EXPECT_NE(std::string(Comentarios[i].Texto), "no cabe") << i;
  EXPECT_EQ(LeerComentario(FichasProfesores, p), 0);
}

}  // namespace
