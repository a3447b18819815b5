/*
 * Turns a typed query into a start, a step and a record count, and builds the records for one date
 * of the series. The query is upper-cased, split into fields by commas or blanks, completed with
 * defaults, checked and only then converted to day numbers. The expected order is to read the
 * query first, then ask for the day of record k, from 0 to Cuenta - 1, and pass that day on to get
 * its records.
 */
#include "nataldata/series.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundations/calendario.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"

namespace {

const char* const kInicio = "00:00:00/01-01-1900";
const char* const kPaso = "1";
const char* const kFin = "23:59:59/31-12-1900";
const char* const kEjemplo = "<BUSCAR> desde 00:00:00/01-01-1900, cada 1 dias, hasta 23:59:59/31-12-1900";

// Field slot a keyword introduces: 0 start, 1 step, 2 end; -1 for "DIAS",
// which only follows the step; -2 for any other word.
int Palabra(const std::string& w) {
    if (w == "DESDE") return 0;
    if (w == "CADA") return 1;
    if (w == "HASTA") return 2;
    // The literal is split after \xCD because the hex escape would otherwise take in the A that
    // follows.
    if (w == "DIAS" || w == "D\xCD" "AS") return -1;
    return -2;
}

std::vector<std::string> Palabras(const std::string& t) {
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        std::size_t j = i;
        while (j < t.size() && t[j] != ' ') ++j;
        if (j > i) v.push_back(t.substr(i, j - i));
        i = j;
    }
    return v;
}

// A moment "h:m:s/d-m-y" or "d-m-y" whose parts all read.
bool MomentoLegible(const std::string& texto) {
    // A date alone means midnight: "5-1-1900" is read as "0:00:00/5-1-1900".
    std::string t = texto.find('/') == std::string::npos ? "0:00:00/" + texto : texto;
    auto barra = t.find('/');
    std::int32_t a, m, d, h, mi, s;
    return LeerHora(t.substr(0, barra), h, mi, s) && LeerFecha(t.substr(barra + 1), a, m, d);
}

}  // namespace

bool LeerConsultaSerie(const std::string& consulta, SerieFechas& serie, std::string& error) {
    std::string t = MayusculasSinAcentos(consulta);
    auto b = t.find("<BUSCAR>");
    if (b != std::string::npos) t.erase(b, 8);

    if (Recortar(t).empty()) {
        serie.Inicio = FechaANumeroDia(900, 1, 1, 0, 0, 0);
        serie.Fin = FechaANumeroDia(1100, 1, 1, 0, 0, 0);
        serie.Paso = 1;
    } else {
        // The fields are start, step and end. With commas each field may begin
        // with its word; with blanks only, a word names the field of the text
        // after it and unnamed texts fill the fields in order.
        std::array<std::string, 3> campos;
        std::array<bool, 3> dado{};
        // Fills a slot once; a second value for the same slot, or a fourth value, makes the query
        // unreadable.
        auto poner = [&](int ranura, const std::string& valor) {
            if (ranura < 0 || ranura > 2 || dado[ranura]) return false;
            campos[ranura] = valor;
            dado[ranura] = true;
            return true;
        };
        bool bien = true;
        if (t.find(',') != std::string::npos) {
            if (ContarCampos(",", t) > 3) bien = false;
            for (int n = 0; bien && n < 3; ++n) {
                std::vector<std::string> w = Palabras(ExtraerCampo(",", t, "", n + 1));
                // A field's position gives its slot unless its first word names another: "CADA 2
                // DIAS" in first place fills slot 1 with "2". An empty field leaves its default in
                // force.
                int ranura = n;
                std::string valor;
                for (std::size_t i = 0; i < w.size(); ++i) {
                    int p = Palabra(w[i]);
                    if (p >= 0) {
                        if (i == 0) ranura = p;
                        else bien = false;
                    } else if (p == -1) continue;
                    else if (valor.empty()) valor = w[i];
                    else bien = false;
                }
                if (!valor.empty() && !poner(ranura, valor)) bien = false;
            }
        } else {
            int siguiente = -1;
            for (const std::string& w : Palabras(t)) {
                int p = Palabra(w);
                if (p >= 0) {
                    siguiente = p;
                } else if (p == -2) {
                    int ranura = siguiente;
                    // No keyword is pending, so the first free slot is taken: "1-1-1900 HASTA
                    // 5-1-1900 2" fills start, end and then step. With all three filled, ranura
                    // ends at 3 and is refused.
                    if (ranura < 0)
                        for (ranura = 0; ranura < 3 && dado[ranura]; ++ranura) {}
                    if (!poner(ranura, w)) bien = false;
                    siguiente = -1;
                }
            }
        }
        std::string inicio = dado[0] ? campos[0] : kInicio;
        std::string paso = dado[1] ? campos[1] : kPaso;
        std::string fin = dado[2] ? campos[2] : kFin;
        bool ok = false;
        double pasoDias = TextoAReal(paso, 1.0, ok);
        // Both moments are tested here because no failure is looked for when they are converted
        // below.
        if (!bien || !ok || !MomentoLegible(inicio) || !MomentoLegible(fin)) {
            error = "No se entiende la serie de fechas \"" + consulta +
                    "\". Escriba el comienzo, el paso en días y el final, por ejemplo: "_cp + kEjemplo;
            return false;
        }
        serie.Inicio = TextoFechaHoraAFecha(inicio);
        serie.Fin = TextoFechaHoraAFecha(fin);
        serie.Paso = pasoDias;
    }

    if (serie.Paso > 0 && serie.Fin >= serie.Inicio) {
        // Every step from the start up to the end, both included; a step so
        // small that the records cannot be counted is not a series.
        const double pasos = std::floor((serie.Fin - serie.Inicio) / serie.Paso + 1e-7);
        // Written as a negation so that NaN is refused too; the limit keeps the cast to int64 in
        // range.
        if (!(pasos < 1e15)) {
            error = "No se entiende la serie de fechas \"" + consulta +
                    "\". Escriba el comienzo, el paso en días y el final, por ejemplo: "_cp + kEjemplo;
            return false;
        }
        serie.Cuenta = static_cast<std::int64_t>(pasos) + 1;
    } else {
        // A series that would never pass its end holds one record, at the end.
        serie.Paso = serie.Fin - serie.Inicio;
        serie.Inicio = serie.Fin;
        serie.Cuenta = 1;
    }
    return true;
}

double DiaDeSerie(const SerieFechas& serie, std::int64_t k) {
    // Multiplying from the start keeps rounding errors from piling up over a long series.
    return serie.Inicio + static_cast<double>(k) * serie.Paso;
}

void FichasDeSerie(double dia, TFichaNatal& archivo, TFichaNatal& principal, std::string& descripcion) {
    FichaAhora(archivo);
    // The copy supplies the fields not set below; date, time, zone, place and kind are then
    // replaced.
    principal = archivo;
    NumeroDiaAFecha(dia, principal.Anno, principal.Mes, principal.Dia, principal.Hora, principal.Minuto,
                    principal.Segundo);
    char nombre[64];
    // Month and day are padded with blanks, not zeros: 5 January 1900 gives "F 1900- 1- 5".
    std::snprintf(nombre, sizeof nombre, "F%5d-%2d-%2d", principal.Anno, principal.Mes, principal.Dia);
    principal.Nombre = nombre;
    principal.Zona = principal.Zona2 = 0;
    principal.Lugar.clear();
    principal.Sexo = 'N';
    principal.Valido = 1;
    descripcion = ":E:generado";
}
