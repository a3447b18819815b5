/*
 * Answers what the program asks of the desktop through one installed object, which Plataforma
 * returns; while none is installed, a fallback that refuses every question takes its place.
 * InstalarServicios only swaps a pointer, so the object stays the caller's and must live as long
 * as it is installed. The scripted implementation logs a question first and then takes the next
 * answer from the matching queue.
 */
#include "platform/servicios.h"

#include <chrono>
#include <utility>

namespace {

// Until the program installs its desktop services nobody can answer a
// question: every question is cancelled, the clock is the system's.
class ServiciosNulos : public Servicios {
public:
    // The most cautious button offered wins: mbYes | mbNo gives mrNo, and adding mbCancel gives
    // mrCancel.
    int Mensaje(const std::string&, TipoMensaje, int botones) override {
        if (botones & mbCancel) return mrCancel;
        if (botones & mbNo) return mrNo;
        return mrOk;
    }
    bool PedirTexto(const std::string&, const std::string&, std::string&) override { return false; }
    char Elegir(const std::string&, const std::string&) override { return 0; }
    bool DialogoAbrir(const std::string&, const std::string&, std::string&) override { return false; }
    bool DialogoGuardar(const std::string&, const std::string&, std::string&) override { return false; }
    OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) override {
        OpcionesImpresion o = inicial;
        o.Aceptado = false;
        return o;
    }
    bool DialogoConfigurarImpresora(OpcionesImpresion&) override { return false; }
    void Pitido() override {}
    void CursorOcupado(bool) override {}
    void ProcesarEventos() override {}
    std::uint32_t Ticks() override {
        using namespace std::chrono;
        // Cut to 32 bits, the count wraps to 0 about every 49.7 days; unsigned subtraction of two
        // readings still gives the right interval across one wrap.
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    std::time_t AhoraUTC() override { return std::time(nullptr); }
    double DiferenciaHorariaLocal(std::time_t instante) override {
        std::tm local{};
        if (!localtime_r(&instante, &local)) return 0.0;
        // tm_gmtoff is in seconds and includes summer time: 19800 gives 5.5.
        return local.tm_gmtoff / 3600.0;
    }
};

ServiciosNulos& Nulos() {
    static ServiciosNulos s;
    return s;
}

Servicios* g_servicios = nullptr;

// When the queue is empty `valor` keeps what the caller put in it, which is how the preset cancel
// answers come through.
template <class T>
bool Sacar(std::deque<T>& cola, T& valor) {
    if (cola.empty()) return false;
    valor = cola.front();
    cola.pop_front();
    return true;
}

}  // namespace

namespace {
std::vector<std::string> sinListar;
}  // namespace

// The list in force moves to antes_ and the destructor puts it back, so these objects nest and
// must end in reverse order of creation.
SinListarArchivos::SinListarArchivos(std::vector<std::string> nombres) : antes_(std::move(sinListar)) {
    sinListar = std::move(nombres);
}

SinListarArchivos::~SinListarArchivos() { sinListar = std::move(antes_); }

const std::vector<std::string>& SinListarArchivos::Nombres() { return sinListar; }

Servicios& Plataforma() { return g_servicios ? *g_servicios : Nulos(); }

Servicios* InstalarServicios(Servicios* s) {
    Servicios* anterior = g_servicios;
    g_servicios = s;
    return anterior;
}

int ServiciosGuionados::Mensaje(const std::string& texto, TipoMensaje, int) {
    Registro.push_back("mensaje: " + texto);
    int r = mrCancel;
    Sacar(RespuestasMensaje, r);
    return r;
}

bool ServiciosGuionados::PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) {
    Registro.push_back("texto: " + titulo + "|" + pregunta);
    std::string r;
    // A queued cancel is used up like any other answer, and `valor` then keeps its default.
    if (!Sacar(RespuestasTexto, r) || r == "\x1b") return false;
    valor = r;
    return true;
}

char ServiciosGuionados::Elegir(const std::string& asunto, const std::string& items) {
    Registro.push_back("eleccion: " + asunto + "|" + items);
    char r = 0;
    Sacar(RespuestasEleccion, r);
    return r;
}

bool ServiciosGuionados::DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    Registro.push_back("abrir: " + titulo + "|" + filtro + "|" + nombre);
    std::string r;
    if (!Sacar(RespuestasArchivo, r) || r.empty()) return false;
    nombre = r;
    return true;
}

bool ServiciosGuionados::DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    Registro.push_back("guardar: " + titulo + "|" + filtro + "|" + nombre);
    std::string r;
    // The queue is shared with DialogoAbrir, so a test must queue names in the order the dialogs
    // open.
    if (!Sacar(RespuestasArchivo, r) || r.empty()) return false;
    nombre = r;
    return true;
}

OpcionesImpresion ServiciosGuionados::DialogoImprimir(const OpcionesImpresion& inicial) {
    Registro.push_back("imprimir");
    OpcionesImpresion r = inicial;
    r.Aceptado = false;
    // A queued answer replaces the options whole, Aceptado included, so an accepted print must be
    // queued with it true.
    Sacar(RespuestasImpresion, r);
    return r;
}

bool ServiciosGuionados::DialogoConfigurarImpresora(OpcionesImpresion& opciones) {
    Registro.push_back("configurar impresora");
    OpcionesImpresion r;
    if (!Sacar(RespuestasImpresion, r) || !r.Aceptado) return false;
    opciones = r;
    return true;
}
