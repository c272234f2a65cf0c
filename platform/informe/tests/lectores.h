// Independent readers of exported files for the tests: LibreOffice headless, pdftotext,
// libwps' wks2csv, libwmf's wmf2svg and Python's own parsers (lectores.py beside this
// file). Each test asks whether its
// reader is there and skips with a message when it is not.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace plataforma::pruebas {

inline bool Existe(const char* programa) { return std::filesystem::exists(programa); }
inline bool HayLibreOffice() { return Existe("/usr/bin/soffice"); }
inline bool HayPdftotext() { return Existe("/usr/bin/pdftotext"); }
inline bool HayWks2csv() { return Existe("/usr/bin/wks2csv"); }
inline bool HayWmf2svg() { return Existe("/usr/bin/wmf2svg"); }
inline bool HayPythonConPil() {
  return Existe("/usr/bin/python3") && std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0;
}

inline std::string Entrecomillado(const std::string& texto) {
  std::string r = "'";
  for (char c : texto) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// What a command prints on its standard output.
inline std::string Salida(const std::string& orden) {
  std::string texto;
  if (FILE* tubo = ::popen(orden.c_str(), "r")) {
    std::array<char, 4096> trozo;
    std::size_t n;
    while ((n = std::fread(trozo.data(), 1, trozo.size(), tubo)) > 0) texto.append(trozo.data(), n);
    ::pclose(tubo);
  }
  return texto;
}

// Converts every file in one LibreOffice call into destino, with the filter (such as
// "pdf" or "csv:Text - txt - csv (StarCalc):44,34,76"), opening them with the import
// filter entrada when given (such as "Text - txt - csv (StarCalc):44,34,1", a CSV file in
// Windows-1252). The profile folder is the test's own, so that tests running at once do
// not share one.
inline bool ConvertirConLibreOffice(const std::vector<std::filesystem::path>& archivos,
                                    const std::filesystem::path& destino, const std::string& filtro,
                                    const std::filesystem::path& perfil, const std::string& entrada = "") {
  // The headless drawing plugin, and no start-up work the conversion does not need.
  std::string orden = "SAL_USE_VCLPLUGIN=svp /usr/bin/soffice -env:UserInstallation=file://" + perfil.string() +
                      " --headless --norestore --nologo --nodefault --nolockcheck --convert-to " +
                      Entrecomillado(filtro) + " --outdir " + Entrecomillado(destino.string());
  if (!entrada.empty()) orden += " --infilter=" + Entrecomillado(entrada);
  for (const auto& a : archivos) orden += " " + Entrecomillado(a.string());
  return std::system((orden + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string PdfATexto(const std::filesystem::path& pdf) {
  return Salida("/usr/bin/pdftotext -layout " + Entrecomillado(pdf.string()) + " - 2>/dev/null");
}

// A Lotus or Quattro Pro sheet as wks2csv reads it: CSV, a line per row.
inline std::string HojaConWks2csv(const std::filesystem::path& hoja) {
  return Salida("/usr/bin/wks2csv " + Entrecomillado(hoja.string()) + " 2>/dev/null");
}

// A WMF file as wmf2svg draws it; empty when it cannot.
inline std::string SvgDeWmf(const std::filesystem::path& wmf) {
  const std::string svg = wmf.string() + ".svg";
  if (std::system(("/usr/bin/wmf2svg -o " + Entrecomillado(svg) + " " + Entrecomillado(wmf.string()) +
                   " >/dev/null 2>&1").c_str()) != 0)
    return {};
  return Salida("cat " + Entrecomillado(svg));
}

// lectores.py over KIND:PATH arguments.
inline std::string LeerConPython(const std::vector<std::string>& argumentos) {
  std::string orden = "/usr/bin/python3 " CARPETA_LECTORES "/lectores.py";
  for (const auto& a : argumentos) orden += " " + Entrecomillado(a);
  return Salida(orden + " 2>&1");
}

// The part of lectores.py's output for one file.
inline std::string Seccion(const std::string& salida, const std::string& archivo) {
  const std::string marca = "== " + archivo + "\n";
  std::size_t i = salida.find(marca);
  if (i == std::string::npos) return {};
  i += marca.size();
  std::size_t j = salida.find("\n== ", i);
  return salida.substr(i, j == std::string::npos ? std::string::npos : j + 1 - i);
}

}  // namespace plataforma::pruebas
