#include "platform/archivos.h"
#include "platform/lecturabloques.h"

#include "platform/texto1252.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lower case of a Windows-1252 byte, accented letters included.
unsigned char Minuscula(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x8A: return 0x9A;  // Š
        case 0x8C: return 0x9C;  // Œ
        case 0x8E: return 0x9E;  // Ž
        case 0x9F: return 0xFF;  // Ÿ
        default: return c;
    }
}

bool IgualesSinCaso(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Minuscula(static_cast<unsigned char>(a[i])) != Minuscula(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> PartesDeNombre(std::string_view nombre) {
    std::vector<std::string> partes;
    std::string actual;
    for (char c : nombre) {
        if (c == '/' || c == '\\') {
            if (!actual.empty()) partes.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.empty()) partes.push_back(actual);
    return partes;
}

// Writes all of `datos` to the descriptor; false on any error.
bool EscribirTodo(int fd, std::string_view datos) {
    const char* p = datos.data();
    std::size_t resta = datos.size();
    while (resta > 0) {
        ssize_t n = ::write(fd, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        resta -= std::size_t(n);
    }
    return true;
}

}  // namespace

fs::path RutaDe1252(std::string_view nombre1252) { return fs::path(A1252Utf8(nombre1252)); }

std::string RutaA1252(const fs::path& ruta) { return Utf8A1252(ruta.native()); }

fs::path BuscarArchivo(const fs::path& carpeta, const std::string& nombre) {
    fs::path actual = carpeta;
    bool absoluto = !nombre.empty() && (nombre[0] == '/' || nombre[0] == '\\');
    if (absoluto) actual = "/";
    std::vector<std::string> partes = PartesDeNombre(nombre);
    bool perdido = false;  // once a part is missing, the rest is taken as given
    std::error_code ec;
    for (const std::string& parte : partes) {
        fs::path exacto = actual / RutaDe1252(parte);
        if (perdido || parte == "." || parte == ".." || fs::exists(exacto, ec)) {
            actual = exacto;
            continue;
        }
        fs::path donde = actual.empty() ? fs::path(".") : actual;
        bool hallado = false;
        for (fs::directory_iterator it(donde, ec), fin; !ec && it != fin; it.increment(ec)) {
            if (IgualesSinCaso(RutaA1252(it->path().filename()), parte)) {
                actual /= it->path().filename();
                hallado = true;
                break;
            }
        }
        ec.clear();
        if (!hallado) {
            actual = exacto;
            perdido = true;
        }
    }
    return actual;
}

bool ExisteArchivo(const fs::path& carpeta, const std::string& nombre) {
    std::error_code ec;
    return fs::is_regular_file(BuscarArchivo(carpeta, nombre), ec);
}

namespace {

// Wildcard match, letter case ignored: '*' any run, '?' one character.
bool Coincide(std::string_view nombre, std::string_view patron) {
    std::size_t n = 0, p = 0, estrella = std::string_view::npos, marca = 0;
    while (n < nombre.size()) {
        if (p < patron.size() && (patron[p] == '?' ||
                                  Minuscula(static_cast<unsigned char>(patron[p])) ==
                                      Minuscula(static_cast<unsigned char>(nombre[n])))) {
            ++n;
            ++p;
        } else if (p < patron.size() && patron[p] == '*') {
            estrella = p++;
            marca = n;
        } else if (estrella != std::string_view::npos) {
            p = estrella + 1;
            n = ++marca;
        } else {
            return false;
        }
    }
    while (p < patron.size() && patron[p] == '*') ++p;
    return p == patron.size();
}

}  // namespace

std::vector<std::string> ListarArchivos(const fs::path& carpeta, std::string_view patron) {
    if (patron == "*.*") patron = "*";
    std::vector<std::string> nombres;
    std::error_code ec;
    fs::path donde = carpeta.empty() ? fs::path(".") : carpeta;
    for (fs::directory_iterator it(donde, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string nombre = RutaA1252(it->path().filename());
        if (Coincide(nombre, patron)) nombres.push_back(nombre);
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

long long EspacioLibre(const fs::path& carpeta) {
    std::error_code ec;
    fs::space_info s = fs::space(carpeta.empty() ? fs::path(".") : carpeta, ec);
    if (ec) return -1;
    return static_cast<long long>(s.available);
}

std::string NombreSeguro(std::string_view nombre) {
    // Only the last part after any folder separator or drive colon survives.
    std::size_t corte = nombre.find_last_of("/\\:");
    std::string_view resto = corte == std::string_view::npos ? nombre : nombre.substr(corte + 1);
    std::string limpio;
    for (char c : resto)
        if (static_cast<unsigned char>(c) >= 0x20) limpio += c;
    // Blanks around a name are typing slips, never part of a file's name.
    std::size_t a = limpio.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    std::size_t b = limpio.find_last_not_of(' ');
    limpio = limpio.substr(a, b - a + 1);
    if (limpio.find_first_not_of('.') == std::string::npos) return {};  // ".", "..", "..."
    return limpio;
}

bool LeerArchivoPorBloques(const fs::path& ruta, std::string& contenido,
                           const std::function<void(std::uintmax_t, std::uintmax_t)>& trasBloque,
                           std::size_t bloque) {
    contenido.clear();
    // A folder opens as a stream on this system and fails only on the first
    // read, with the run time's English message: it is no file to read.
    std::error_code ec;
    if (fs::is_directory(ruta, ec)) return false;
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    const std::uintmax_t tamano = fs::file_size(ruta, ec);
    const std::uintmax_t total = ec ? 0 : tamano;
    std::string datos;
    if (total > 0) datos.reserve(static_cast<std::size_t>(total));
    std::string pieza(std::max<std::size_t>(bloque, 1), '\0');
    while (f.read(pieza.data(), std::streamsize(pieza.size())) || f.gcount() > 0) {
        datos.append(pieza.data(), std::size_t(f.gcount()));
        if (trasBloque) trasBloque(datos.size(), total);
    }
    if (f.bad()) return false;
    contenido = std::move(datos);
    return true;
}

bool LeerArchivo(const fs::path& ruta, std::string& contenido) {
    return LeerArchivoPorBloques(ruta, contenido, {});
}

bool MismoArchivo(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool igual = fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
    return igual && !ec;
}

void ExigirSalidaDistinta(const fs::path& entrada, const fs::path& salida) {
    if (MismoArchivo(entrada, salida))
        throw std::runtime_error("El archivo de salida " + RutaA1252(salida.filename()) +
                                 " es el archivo que se lee: elija otro nombre");
}

std::vector<std::string> DividirLineas(std::string_view contenido) {
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    std::size_t i = 0;
    while (i < contenido.size()) {
        char c = contenido[i];
        if (c == '\r' || c == '\n') {
            lineas.emplace_back(contenido.substr(inicio, i - inicio));
            if (c == '\r' && i + 1 < contenido.size() && contenido[i + 1] == '\n') ++i;
            inicio = ++i;
        } else {
            ++i;
        }
    }
    if (inicio < contenido.size()) lineas.emplace_back(contenido.substr(inicio));
    return lineas;
}

namespace {

// Every temporary of the safe writes starts with this prefix, which no user
// file carries by chance, so the clean-ups below can never take a user's
// hidden file (".bashrc.backup", ".notas.txt.zz9999") for one of ours.
constexpr std::string_view PrefijoTemporal = ".cartabel-tmp.";
// mkstemp's six letters or digits and the dot before them.
constexpr std::size_t SufijoTemporal = 7;
constexpr std::size_t LargoMaximoNombre = 255;

// The start of the temporaries of `ruta`: the prefix and the file's name,
// cut so the whole name still fits the file system's limit.
std::string InicioTemporal(const fs::path& ruta) {
    std::string inicio = std::string(PrefijoTemporal) + ruta.filename().native();
    if (inicio.size() > LargoMaximoNombre - SufijoTemporal) inicio.resize(LargoMaximoNombre - SufijoTemporal);
    return inicio + ".";
}

// The mkstemp template of a temporary of `ruta` in the same folder.
std::string PlantillaTemporal(const fs::path& ruta) {
    const fs::path carpeta = ruta.parent_path();
    return (carpeta / (InicioTemporal(ruta) + "XXXXXX")).native();
}

// Ends in a dot and mkstemp's six letters or digits.
bool TerminaComoTemporal(std::string_view nombre) {
    if (nombre.size() < SufijoTemporal || nombre[nombre.size() - SufijoTemporal] != '.') return false;
    return std::all_of(nombre.end() - 6, nombre.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Our temporaries in `carpeta` untouched for a minute (a write running
// elsewhere at this moment keeps its own): with `inicio` those of one file
// (the prefix, its name and the dot), without it those of any file. Returns
// how many went.
int QuitarTemporalesDe(const fs::path& carpeta, std::string_view inicio) {
    std::error_code ec;
    const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    int quitados = 0;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().native();
        const bool nuestro =
            inicio.empty()
                // The prefix, at least one character of name, the dot and the six.
                ? nombre.size() >= PrefijoTemporal.size() + 1 + SufijoTemporal && nombre.starts_with(PrefijoTemporal)
                : nombre.size() == inicio.size() + SufijoTemporal - 1 && nombre.starts_with(inicio);
        if (!nuestro || !TerminaComoTemporal(nombre)) continue;
        std::error_code e2;
        if (!it->is_regular_file(e2) || e2) continue;
        const auto cuando = fs::last_write_time(it->path(), e2);
        if (!e2 && cuando < limite && fs::remove(it->path(), e2)) ++quitados;
    }
    return quitados;
}

// Temporaries of this very file that an interrupted rewrite left beside it.
void QuitarTemporalesViejos(const fs::path& ruta) {
    fs::path carpeta = ruta.parent_path();
    if (carpeta.empty()) carpeta = ".";
    QuitarTemporalesDe(carpeta, InicioTemporal(ruta));
}

}  // namespace

bool EscribirArchivoSeguro(const fs::path& ruta, std::string_view contenido) {
    std::error_code ec;
    fs::path carpeta = ruta.parent_path();
    if (!carpeta.empty()) fs::create_directories(carpeta, ec);

    // The new file gets the old one's permissions, or the usual ones for a new file.
    mode_t modo;
    struct stat st {};
    if (::stat(ruta.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        modo = st.st_mode & 07777;
    } else {
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }

    std::string plantilla = PlantillaTemporal(ruta);
    int fd = ::mkstemp(plantilla.data());
    if (fd < 0) return false;
    bool ok = EscribirTodo(fd, contenido);
    ok = ok && ::fchmod(fd, modo) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(plantilla.c_str(), ruta.c_str()) == 0;
    if (!ok) ::unlink(plantilla.c_str());
    if (ok) QuitarTemporalesViejos(ruta);
    return ok;
}

bool AnadirAArchivo(const fs::path& ruta, std::string_view contenido) {
    std::error_code ec;
    fs::path carpeta = ruta.parent_path();
    if (!carpeta.empty()) fs::create_directories(carpeta, ec);
    int fd = ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = EscribirTodo(fd, contenido);
    ok = (::close(fd) == 0) && ok;
    return ok;
}

EscritorTexto::EscritorTexto(fs::path ruta, bool anadir) : ruta_(std::move(ruta)), anadir_(anadir) {}

EscritorTexto::~EscritorTexto() = default;

void EscritorTexto::Escribir(std::string_view texto) { buffer_.append(texto); }

void EscritorTexto::EscribirLinea(std::string_view texto) {
    buffer_.append(texto);
    buffer_.append("\r\n");
}

bool EscritorTexto::Cerrar() {
    if (cerrado_) return false;
    cerrado_ = true;
    bool ok = anadir_ ? AnadirAArchivo(ruta_, buffer_) : EscribirArchivoSeguro(ruta_, buffer_);
    buffer_.clear();
    return ok;
}

bool EscritorTexto::CerrarSinDejarVacio() {
    if (cerrado_ || !buffer_.empty() || anadir_) return Cerrar();
    cerrado_ = true;
    std::error_code ec;
    if (fs::is_directory(ruta_, ec)) return false;  // not a file this writer may take away
    fs::remove(ruta_, ec);
    return !ec;
}

int QuitarTemporalesHuerfanos(const fs::path& carpeta) {
    return QuitarTemporalesDe(carpeta, {});
}

EscritorArchivoSeguro::EscritorArchivoSeguro(fs::path ruta) : ruta_(std::move(ruta)) {
    std::error_code ec;
    fs::path carpeta = ruta_.parent_path();
    if (!carpeta.empty()) fs::create_directories(carpeta, ec);
    temporal_ = PlantillaTemporal(ruta_);
    fd_ = ::mkstemp(temporal_.data());
    ok_ = creado_ = fd_ >= 0;
}

EscritorArchivoSeguro::~EscritorArchivoSeguro() {
    if (cerrado_) return;
    if (fd_ >= 0) ::close(fd_);
    if (creado_) ::unlink(temporal_.c_str());
}

bool EscritorArchivoSeguro::Volcar() {
    if (ok_ && !buffer_.empty()) ok_ = EscribirTodo(fd_, buffer_);
    buffer_.clear();
    return ok_;
}

void EscritorArchivoSeguro::Escribir(std::string_view texto) {
    if (cerrado_ || preparado_ || !ok_) return;
    buffer_.append(texto);
    escritos_ += static_cast<long long>(texto.size());
    if (buffer_.size() >= (1u << 20)) Volcar();
}

bool EscritorArchivoSeguro::Preparar() {
    if (cerrado_) return false;
    if (preparado_) return ok_;
    preparado_ = true;
    if (fd_ < 0) return ok_ = false;
    mode_t modo;
    struct stat st {};
    if (::stat(ruta_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        modo = st.st_mode & 07777;
    } else {
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    bool ok = Volcar();
    ok = ok && ::fchmod(fd_, modo) == 0;
    ok = ok && ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    return ok_ = ok;
}

bool EscritorArchivoSeguro::Cerrar() {
    if (cerrado_) return false;
    bool ok = Preparar();
    cerrado_ = true;
    if (!creado_) return false;
    ok = ok && ::rename(temporal_.c_str(), ruta_.c_str()) == 0;
    if (!ok) ::unlink(temporal_.c_str());
    if (ok) QuitarTemporalesViejos(ruta_);
    return ok;
}

fs::path CarpetaEjecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}
