// Reading a large natal-data file through the record stream.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "foundations/registronatal.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/texto1252.h"

namespace {

namespace fs = std::filesystem;

// A file of n records with accented names, made once per size.
fs::path ArchivoDePrueba(int n) {
    fs::path ruta = fs::temp_directory_path() / ("cartabel_bench_natal_" + std::to_string(n) + ".dat");
    // A file left by an earlier run is reused unchanged, so after editing the records below,
    // delete it from the temporary folder or the old contents are still measured.
    if (fs::exists(ruta)) return ruta;
    std::ofstream f(ruta, std::ios::binary);
    TFichaNatal a, p;
    a.Anno = 2004; a.Mes = 1; a.Dia = 22; a.Hora = 15; a.Minuto = 48;
    a.Zona = -1; a.Latitud = 40.45; a.Longitud = -3.7;
    // The second record starts as a copy of the first; the loop then varies only the second.
    p = a;
    p.Lugar = "Logroño"_cp;
    for (int i = 0; i < n; ++i) {
        p.Nombre = "José Núñez "_cp + std::to_string(i);
        p.Anno = 1900 + i % 100;
        p.Mes = 1 + i % 12;
        // Stopping at 28 keeps the day valid in every month, February included. Record 59 gets 4
        // December 1959, second 59.
        p.Dia = 1 + i % 28;
        p.Segundo = i % 60;
        f << FormatearLineaNatal(a, p, i % 2 ? ":P:V: escritor" : ":P:H:") << "\r\n";
    }
    return ruta;
}

void LeerArchivo(benchmark::State& estado, const std::string& patron) {
    const int n = static_cast<int>(estado.range(0));
    fs::path ruta = ArchivoDePrueba(n);
    // These globals tell the record stream which file to open, so they are set before the first
    // AbrirFuenteRegistros.
    CarpetaFuenteNatal = ruta.parent_path().string();
    ArchivoFuenteRegistros = ruta.filename().string();
    TFichaNatal a, p;
    std::int64_t posicion;
    std::string descripcion, valor, linea;
    for (auto _ : estado) {
        int leidos = 0;
        // The inner loop reads until no record is left, so each round has to open the source
        // again.
        if (!AbrirFuenteRegistros(patron)) estado.SkipWithError("no se pudo abrir");
        while (LeerSiguienteRegistro(a, p, patron, posicion, descripcion, valor, linea)) ++leidos;
        benchmark::DoNotOptimize(leidos);
    }
    // Counts the n records of the file even when a pattern is given, so the rate is per record in
    // the file and not per match.
    estado.SetItemsProcessed(estado.iterations() * n);
}

void BM_LeerTodos(benchmark::State& estado) { LeerArchivo(estado, ""); }
void BM_LeerConPatron(benchmark::State& estado) { LeerArchivo(estado, "jose^:P:H:^!escritor"); }

// Saving one record at the end of a large natal file: the line is appended in
// place, so the time must not grow with the file (well under 10 ms at 100 000
// records).
void BM_AnadirUnaFicha(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    const fs::path copia = fs::temp_directory_path() / ("cartabel_bench_anadir_" + std::to_string(n) + ".dat");
    // Saving goes to a copy, which keeps the shared test file at n records for the reading
    // benchmarks.
    fs::copy_file(ArchivoDePrueba(n), copia, fs::copy_options::overwrite_existing);
    CarpetaFuenteNatal = copia.parent_path().string();
    ArchivoFuenteRegistros = copia.filename().string();
    TRegistroNatal r;
    r.Nombre = "Ana";
    r.Fecha = "3/5/1948";
    r.Hora = "17:10";
    r.DifGMT = "-1:00";
    r.Lugar(1).Latitud = "40:24 N";
    r.Lugar(1).Longitud = "3:41 W";
    // The copy is not restored between rounds: after 50 rounds on 100000 records it holds 100050.
    for (auto _ : estado) AnadirCartaArchivo(r);
    fs::remove(copia);
}

}  // namespace

// All three benchmarks use the same size, so whichever runs first makes the test file and the
// others reuse it.
BENCHMARK(BM_AnadirUnaFicha)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerTodos)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerConPatron)->Arg(100000)->Unit(benchmark::kMillisecond);
