// What a generation needs around it when no window runs it: a temporary start folder with
// the working tables, the presets table and the criteria trees, a temporary drive
// ($TEMPOX_UNIDAD), the model allocated, and a dialog service that answers at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogos.h"

class TDataMod;

// Answers every question as a user who wants the run to go on: No to the yes/no questions
// (no checks offered, the solution not saved), OK to the messages. Keeps what was asked.
class TDialogosBanco : public plataforma::ServicioDialogos {
 public:
  bool Mostrar = false;            // echo every message to stderr
  std::vector<std::string> Textos;  // UTF-8, since the last Tomar

  std::vector<std::string> Tomar();

  int Mensaje(const std::string& texto, const std::string& titulo, plataforma::Icono icono,
              plataforma::Botones botones) override;
  bool AbrirArchivo(const plataforma::PeticionArchivo&, std::string&) override { return false; }
  bool GuardarArchivo(const plataforma::PeticionArchivo&, std::string&) override { return false; }
  bool ElegirCarpeta(const std::string&, std::string&) override { return false; }
  bool PedirTexto(const std::string&, const std::string&, std::string&) override { return false; }
  bool ElegirFuente(plataforma::Fuente&) override { return false; }
  bool ElegirColor(std::uint32_t&) override { return false; }
  bool Imprimir(plataforma::PeticionImpresion&) override { return false; }
  bool ConfigurarImpresora() override { return false; }
};

class TEntorno {
 public:
  explicit TEntorno(bool mostrarMensajes);
  ~TEntorno();
  TEntorno(const TEntorno&) = delete;
  TEntorno& operator=(const TEntorno&) = delete;

  // The presets table (confgen.DBF) as a new user's start folder has it: empty. Opened on
  // the data module's component.
  void ConfGenInicial();
  // The generation settings as a new user starts with them: the defaults, the weights of the
  // configuration's defaults, an empty presets table.
  void AjustesNuevoUsuario();

  TDialogosBanco Dialogos;
  std::filesystem::path Raiz, Inicio;

 private:
  std::filesystem::path anterior_;
  std::unique_ptr<TDataMod> modulo_;
};
