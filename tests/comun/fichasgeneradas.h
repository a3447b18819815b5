// Natal records for the tests whose rule must hold for any record, not only
// for the few a fixture names: drawn from a seeded generator, so that a run
// can be repeated, and read from a file of the user's own.
//
// Births fall between 1700 and 2100, at latitudes from 66 S to 66 N, in every
// time zone of the world (the zones are taken in turn, so a run of 38 records
// or more has them all). Of every four records one is built around a crowd:
// five or more of the wheel's bodies within 12 degrees, found by asking the
// chart engine for dates (never by working positions out here); of every
// eight, one puts a body on an angle (ascendant, midheaven, descendant or
// lower midheaven, up to six minutes of time either side: a degree or two)
// and one puts its crowd there where the crowd holds. The rest are drawn at
// random.
//
//   const auto pedido = fichas::PedidoDelEntorno(20240611, 12);  // CARTABEL_SEMILLA, CARTABEL_FICHAS, CARTABEL_FICHAS_ARCHIVO
//   for (const fichas::Ficha& f : fichas::FichasDelPedido(pedido)) {
//       SCOPED_TRACE(f.Descripcion());  // the record line: put it in a file to replay it
//       fichas::PonerFicha(f, *RegistroActual);
//       ...
//   }
//
// A record file holds one record a line in the page language's record form,
// "nombre=Ana;fecha=2/3/1960;hora=14:30;difHGMT=-1:00;lugar=Bilbao;latitud=43:16 N;longitud=2:56 W",
// read by the page language itself (a blank line or one starting with "'" is
// skipped). The chart engine must be able to compute (the program's data
// folder set, as for any chart).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TRegistroNatal;

namespace fichas {

// One record's birth texts, as the record's fields hold them (Windows-1252).
struct Ficha {
    std::string Nombre, Fecha, Hora, DifGMT, Lugar, Latitud, Longitud;
    // Where it came from: "semilla 7, n. 12 (racimo)" or "archivo.txt:3".
    std::string Origen;

    // The page language's record line of these texts.
    std::string Linea() const;
    // The line and where it came from, in UTF-8, for a failure message.
    std::string Descripcion() const;
};

// How a generated record is built (by its number within the seed: every
// fourth a crowd, every eighth one more a body on an angle, ...).
enum class Clase { Azar, Racimo, Eje, RacimoEnEje };
Clase ClaseDeFicha(int n);

// Seed, count and file of a run: from CARTABEL_SEMILLA, CARTABEL_FICHAS and
// CARTABEL_FICHAS_ARCHIVO, or the defaults given. A value that is no whole
// number (or a negative count) throws std::invalid_argument naming the
// variable and the value.
struct Pedido {
    std::uint64_t Semilla = 0;
    int Cuantas = 0;
    std::filesystem::path Archivo;  // empty: none
};
Pedido PedidoDelEntorno(std::uint64_t semillaDefecto, int cuantasDefecto);

// The records of a run: the generated ones, then the file's.
std::vector<Ficha> FichasDelPedido(const Pedido& pedido);
// Record n of a seed (the same for the same seed and number, whatever the count).
Ficha GenerarFicha(std::uint64_t semilla, int n);
std::vector<Ficha> GenerarFichas(std::uint64_t semilla, int cuantas);

// One record line read by the page language's record keywords. A line
// missing the date, or whose texts no chart can be computed from, throws
// std::invalid_argument with the loader's message.
Ficha FichaDeLinea(const std::string& linea);
// Every record line of a file, in Windows-1252 or in UTF-8 (as failures
// print them); a line that cannot be read throws
// std::invalid_argument naming the file and the line.
std::vector<Ficha> LeerArchivoFichas(const std::filesystem::path& ruta);

// The texts into a record's fields (place block 1), as the main window's
// fields put them.
void PonerFicha(const Ficha& ficha, TRegistroNatal& registro);

// ---- The chart engine's answers the records are built on ----------------------

// The bodies a crowd is counted among: the wheel's bodies and points
// ("lhvemjsunpNS", the two Liliths, Priapus and Chiron).
extern const char* const CuerposRacimo;
// Longitudes (degrees) of `letras` in the record's chart, in that order.
std::vector<double> Longitudes(const Ficha& ficha, const std::string& letras);
// The most bodies of CuerposRacimo within an arc of `arco` degrees.
int MayorRacimo(const Ficha& ficha, double arco);
// The ascendant and the midheaven of the record's chart, degrees.
void Angulos(const Ficha& ficha, double& asc, double& mc);

}  // namespace fichas
