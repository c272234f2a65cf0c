// For the converters' window tests: letting a window's start run, and the messages shown.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

#include "converters/common/gui/formconversor.h"
#include "platform/dialogos.h"
#include "platform/gui/dialogos_qt.h"
#include "platform/texto.h"
#include "platform/gui/tests/ayuda_prueba.h"
#include "platform/gui/tests/encaje_prueba.h"
#include "platform/gui/tests/rejilla_prueba.h"

namespace pruebas_conversor {

// Typing into the grid's current cell as a user does once Enter has moved there, without a
// click: the first key opens the cell's editor, the others go to it, then Return. CP1252.
inline void TeclearYPasar(plataforma::RejillaDatos& g, const std::string& texto) {
  const QString teclas = plataforma::DeCp1252(texto);
  QTest::keyClicks(&g, teclas.left(1));
  QCoreApplication::processEvents();
  QWidget* editor = plataforma::pruebas::EditorAbierto(g);
  ASSERT_NE(editor, nullptr) << texto;
  QWidget* destino = plataforma::pruebas::DestinoTeclas(editor);
  QTest::keyClicks(destino, teclas.mid(1));
  QTest::keyClick(destino, Qt::Key_Return);
  QCoreApplication::processEvents();  // the grid stores the cell and moves on
}

// Shows the window and lets its start run (posted for the first pass of the event loop,
// and done within it: its dialogs are scripted); true when the window closed itself.
inline bool Mostrar(QWidget& ventana) {
  ventana.show();
  for (int pasada = 0; pasada < 20 && ventana.isVisible(); ++pasada) QApplication::processEvents();
  return !ventana.isVisible();
}

// The icon of the message box whose text is texto (Ninguno when none was shown).
inline plataforma::Icono IconoDe(const plataforma::DialogosGuion& guion, const std::string& texto) {
  for (const auto& p : guion.Preguntas())
    if (p.tipo == plataforma::DialogosGuion::Tipo::Mensaje && p.texto == texto) return p.icono;
  return plataforma::Icono::Ninguno;
}

// The texts of the message boxes asked so far.
inline std::vector<std::string> Mensajes(const plataforma::DialogosGuion& guion) {
  std::vector<std::string> m;
  for (const auto& p : guion.Preguntas())
    if (p.tipo == plataforma::DialogosGuion::Tipo::Mensaje) m.push_back(p.texto);
  return m;
}

// The compiled help in the converter's program folder, and the cache it is read through.
inline void InstalarAyuda(const std::filesystem::path& programa) {
  std::filesystem::create_directories(programa);
  plataforma::pruebas::EnlazarAyuda(programa);
  ::setenv("XDG_CACHE_HOME", (programa / "cache").c_str(), 1);
}

// F1 on the window shows the page of its help context; "F1 Ayuda" the contents page of the
// converter's own help (carpeta: its folder in the help).
inline void ComprobarAyuda(TFormConversor& ventana, const QString& carpeta, const char* paginaContexto) {
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  QTest::keyClick(ventana.BExportar, Qt::Key_F1);
  EXPECT_EQ(plataforma::pruebas::PaginaAyudaMostrada(), carpeta + u'/' + QLatin1String(paginaContexto));
  plataforma::pruebas::CerrarAyuda();
  QTest::mouseClick(ventana.Button1, Qt::LeftButton);
  EXPECT_EQ(plataforma::pruebas::PaginaAyudaMostrada(), carpeta + QStringLiteral("/indice.html"));
  ASSERT_NE(plataforma::VentanaAyuda(), nullptr);
  EXPECT_FALSE(plataforma::VentanaAyuda()->TituloPagina().isEmpty());
  delete plataforma::VentanaAyuda();
}

// The shown window (or dialog) fits the screen with its texts whole.
inline void Encaja(QWidget* ventana) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
  QCoreApplication::processEvents();
  const QStringList faltas = plataforma::pruebas::FaltasDeEncaje(ventana);
  EXPECT_TRUE(faltas.isEmpty()) << ventana->objectName().toStdString() << ":\n" << faltas.join(u'\n').toStdString();
}

// The message boxes the script was asked, shown again as the user sees them: each must be
// titled with the program's name and be wide enough for that title in bold beside the
// window manager's icon and buttons. One line per fault.
inline std::vector<std::string> TitulosCortados(const plataforma::DialogosGuion& guion, const std::string& programa) {
  std::vector<std::string> faltas;
  plataforma::DialogosQt real(nullptr);
  for (const auto& p : guion.Preguntas()) {
    if (p.tipo != plataforma::DialogosGuion::Tipo::Mensaje) continue;
    const std::string donde = "«" + plataforma::Utf8DeCp1252(p.texto) + "»: ";
    if (p.titulo != programa) faltas.push_back(donde + "titulado " + plataforma::Utf8DeCp1252(p.titulo));
    int ancho = 0, titulo = 0;
    QTimer::singleShot(0, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja) return;
      QFont negrita = caja->font();
      negrita.setBold(true);
      titulo = QFontMetrics(negrita).horizontalAdvance(caja->windowTitle());
      ancho = caja->width();
      caja->done(0);
    });
    real.Mensaje(p.texto, p.titulo, p.icono, p.botones);
    if (titulo == 0 || ancho < titulo + 100)
      faltas.push_back(donde + "la caja de " + std::to_string(ancho) + " px corta su título de " +
                       std::to_string(titulo) + " px");
  }
  return faltas;
}

}  // namespace pruebas_conversor
