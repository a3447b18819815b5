#include "experiments/equipos.h"

#include <array>
#include <cstdio>
#include <span>
#include <system_error>

#include "experiments/archivosexp.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "nataldata/archivonatal.h"
#include "platform/texto1252.h"

namespace {

std::string Trozo(const std::string& texto, std::size_t desde, std::size_t largo) {
    return desde < texto.size() ? texto.substr(desde, largo) : std::string();
}

}  // namespace

std::string FechaDeMiembro(const std::string& fecha) {
    // Day, month and year are taken from fixed places; a date written with a
    // one-digit day or month would put slashes into the natal line's number
    // fields and read back as another moment, so a readable date is first
    // written out in full. Anything else is cut as it stands.
    std::int32_t ano = 0, mes = 0, dia = 0;
    if (fecha.size() == 10 || !LeerFechaComprobada(fecha, ano, mes, dia)) return fecha;
    if (ano < 0 || ano > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > 31) return fecha;
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", int(dia), int(mes), int(ano));
    return b;
}

TRejillaEquipos RejillaEquipos(const std::string& nombre) {
    if (nombre == "x9") return {3, 3, "0.95,1.00", "fontfact=0.60,0.60"};
    if (nombre == "x6") return {2, 3, "0.95,1.05", "fontfact=0.75,0.75"};
    return {2, 4, "0.95,1.10", ""};
}

std::string VarianteDeLista(const std::string& nombre) {
    return nombre.find("2.") != std::string::npos ? "2" : "1";
}

std::string NombreDisenoEquipos(const std::string& variante, const std::string& rejilla) {
    return "DUDA" + variante + rejilla + ".scr";
}

TListaEquipos::TListaEquipos(std::string variante, std::string rejilla)
    : Variante(std::move(variante)), Rejilla(RejillaEquipos(rejilla)) {}

void TListaEquipos::PrepararPlantillaNatal() {
    // A sample man filed on 2006-02-01 at noon, zone 1, at 41.39 N 2.17 E; the
    // generated lines keep his filing block and his main block's place.
    TFichaNatal archivo;
    archivo.Valido = 1;
    archivo.Anno = 2006;
    archivo.Mes = 2;
    archivo.Dia = 1;
    archivo.Hora = 12;
    archivo.Zona = 1.0;
    archivo.Latitud = 41.39;
    archivo.Longitud = 2.17;
    TFichaNatal principal = archivo;
    principal.Sexo = 'V';
    principal.Zona = 0.0;
    const std::string l = FormatearLineaNatal(archivo, principal, ":P:V:");
    const std::size_t s = l.find("\\S>"), n = l.find("\\N>");
    BloqueArchivo = l.substr(0, s);
    // "\S>" + date (10) + hour and minute (6) + zone (6): the tail follows.
    ColaPrincipal = l.substr(s + 3 + 22, n - (s + 3 + 22));
    TextoNatal.clear();
}

void TListaEquipos::EscribirFichaEquipo(const std::string& fecha, const std::string& nombre,
                                        const std::string& lugar) {
    std::string l = BloqueArchivo;
    l += "\\S>" + Trozo(fecha, 6, 4) + "-" + Trozo(fecha, 3, 2) + "-" + Trozo(fecha, 0, 2) + " 12:00  0.00";
    l += ColaPrincipal;
    l += "\\N>" + nombre;
    l += "\\L>" + lugar;
    l += "\\D>:P:V: EQ" + Variante + "#" + std::to_string(Grupos.size()) + "#";
    l += " s( 0)";
    TextoNatal += l + "\r\n";
}

void TListaEquipos::EscribirCabeceraDiseno(const std::string& grupo, const std::string& pagina) {
    if (Rejilla.Letra.empty()) return;
    TextoDiseno += "==*" + grupo + pagina + "\r\n";
    TextoDiseno += "tabla=" + std::to_string(Rejilla.Columnas) + "," + std::to_string(Rejilla.Filas) +
                   ",,center,2:Arial:8,1.00\r\n";
    TextoDiseno += "nombre=" + grupo + "; lugar=\r\n";
    TextoDiseno += "ahora=8; sujeto=8\r\n";
    TextoDiseno += Rejilla.Letra + "\r\n";
    // Zone 0 written as hours and minutes: the page reads a record's zone
    // strictly, and "0.00" would stop the page before its first cell.
    TextoDiseno += "difHGMT=0:00\r\n";
}

void TListaEquipos::EscribirElementoDiseno(const std::string& fecha, const std::string& nombre, int posicion) {
    const std::size_t corchete = nombre.find('[');
    std::string n = corchete == std::string::npos ? std::string() : nombre.substr(corchete);
    n.resize(LargoNombreCelda, ' ');
    const int fila = (posicion - 1) / Rejilla.Columnas + 1;
    const int columna = (posicion - 1) % Rejilla.Columnas + 1;
    TextoDiseno += "nombre=" + n + "; fecha=" + Trozo(fecha, 0, 2) + "/" + Trozo(fecha, 3, 2) + "/" +
                   Trozo(fecha, 6, 4) + "; hora=12:00; harmograma=" + ModeloEquipos + "," + Rejilla.Celda + "," +
                   std::to_string(fila) + "," + std::to_string(columna) + ".05\r\n";
}

void TListaEquipos::Convertir(std::string_view lista) {
    std::vector<std::string> lineas = DividirLineas(lista);
    const int porPagina = Rejilla.Columnas * Rejilla.Filas;
    std::string grupo;
    int inicio = 0;
    for (std::size_t k = 1; k < lineas.size(); ++k) {
        std::array<std::string, 5> campos;
        int cuenta = 0;
        PartirTexto(lineas[k], ";", -5, std::span<std::string>(campos), cuenta);
        if (campos[1].empty() && campos[2].empty() && campos[3].empty()) {
            if (campos[0].empty()) continue;
            grupo = CortarTexto(campos[0], LargoNombreEquipo);
            // Past the table the group's members join its last group.
            if (int(Grupos.size()) >= MaxGruposEquipos) {
                ++GruposDeMas;
                continue;
            }
            Grupos.push_back({grupo, Miembros, 0});
            inicio = Miembros;
            continue;
        }
        if (campos[2].empty()) continue;
        const std::string fecha = FechaDeMiembro(campos[2]);
        const std::string nombre = CortarTexto(grupo + "[" + campos[1] + "]" + campos[0], LargoNombreEquipo);
        const std::string lugar = CortarTexto(campos[3] + "(" + campos[4] + ")", LargoNombreEquipo);
        ++Miembros;
        EscribirFichaEquipo(fecha, nombre, lugar);
        const int e = Miembros - inicio - 1;
        const int pagina = e / porPagina + 1, celda = e % porPagina;
        const std::string cabecera = Grupos.empty() ? std::string() : Grupos.back().Nombre;
        if (celda == 0) EscribirCabeceraDiseno(cabecera, " (" + std::to_string(pagina) + ")");
        EscribirElementoDiseno(fecha, nombre, celda + 1);
    }
}

std::string TListaEquipos::TextoResumen() {
    for (std::size_t g = 0; g < Grupos.size(); ++g)
        Grupos[g].Fin = g + 1 < Grupos.size() ? Grupos[g + 1].Inicio : Miembros;
    std::string t;
    for (const TGrupoEquipo& g : Grupos)
        t += CampoEntero(g.Inicio + 1, 5) + CampoEntero(g.Fin, 5) + "  " + g.Nombre + "\r\n";
    if (GruposDeMas > 0)
        t += std::string("Grupos de más: "_cp) + std::to_string(GruposDeMas) + ", sus miembros van en el grupo " +
             std::to_string(MaxGruposEquipos) + "\r\n";
    return t;
}

bool GenerarFichasEquipos(const std::string& carpeta, const std::string& lista, const std::string& natal,
                          const std::string& rejilla) {
    const fs::path dir = experimentos::CarpetaBajoTrabajo(carpeta);
    if (!experimentos::ExisteArchivoEn(dir, lista)) return false;
    // The natal-data file may have been edited in the natal-data browser:
    // only a list newer than it is converted again.
    if (experimentos::ExisteArchivoEn(dir, natal)) {
        std::error_code e1, e2;
        const auto tLista = fs::last_write_time(experimentos::RutaEn(dir, lista), e1);
        const auto tNatal = fs::last_write_time(experimentos::RutaEn(dir, natal), e2);
        if (!e1 && !e2 && tLista <= tNatal) return false;
    }
    const std::string variante = VarianteDeLista(lista);
    TListaEquipos l(variante, rejilla);
    const std::string texto = experimentos::LeerEn(dir, lista);
    l.PrepararPlantillaNatal();
    l.Convertir(texto);
    experimentos::GuardarEn(CarpetaTrabajo(), NombreDisenoEquipos(variante, rejilla), l.TextoDiseno);
    experimentos::GuardarEn(dir, "resumen" + variante + ".txt", l.TextoResumen());
    // Last, so that its time marks the conversion as done.
    experimentos::GuardarEn(dir, natal, l.TextoNatal);
    return true;
}
