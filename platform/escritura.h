// Writing a whole file so that a failure never costs the old one: the bytes go to a hidden
// temporary file in the same folder, which replaces the target only when every write (and,
// when asked, the flush to disk) succeeded. Nothing ever writes over the target in place, so
// a file that cannot be written whole (a full disk, a folder that takes no new file) stays
// as it was and the caller hears of it. A target that is not there yet is written into an
// unnamed file of the folder that takes the name only once whole: no temporary, no rename,
// and never a half-written file under the name.
//
// A write cut short by a kill or a crash leaves its temporary behind; a write first
// removes those of its folder that were left more than ten minutes ago (the folder is walked
// for them at its first write and then at most once every ten minutes).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace plataforma {

enum class ResultadoEscritura { Escrito, NoSeAbre, FalloEscritura };

// destino is a Linux path. An existing target keeps its permissions; a new one gets those
// of a new file. sincronizar: flush the bytes to disk before the target is replaced.
// On failure errno says why (no room, no permission, no such folder).
ResultadoEscritura EscribirArchivoEntero(const std::filesystem::path& destino, std::string_view datos,
                                         bool sincronizar);
// The same for a file made of pieces written one after another, straight from where they are.
ResultadoEscritura EscribirArchivoEntero(const std::filesystem::path& destino,
                                         std::span<const std::string_view> piezas, bool sincronizar);

// Why a write failed, as the programs tell the user: the key of the text in a language file
// and its Spanish text, for the errno the write left (no permission, a read-only disk, a full
// disk, no such folder ...); null for a reason without a text of its own.
struct MotivoEscritura {
  int error;
  const char* clave;
  const char* texto;
};
const MotivoEscritura* BuscarMotivoEscritura(int error);
// The Spanish text of the reason, or the system's own words and number for another one.
std::string TextoMotivoEscritura(int error);

// Whether a file name is that of a temporary of these writes: ".<name>.tmp-XXXXXX", or the
// ".<name>.XXXXXX" that earlier versions left beside data, configuration and language files.
bool EsTemporalDeEscritura(std::string_view nombre);

// Removes the temporaries of the folder last written more than ten minutes ago (a write
// in progress elsewhere is younger); returns how many went.
int BorrarTemporalesAbandonados(const std::filesystem::path& carpeta);

}  // namespace plataforma
