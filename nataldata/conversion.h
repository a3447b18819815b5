// Natal-data lines and the natal list: conversion between a line's record
// pair and a natal record, appending a record to the current file, the n-th
// record of a file, the batch read of every matching record (with the dates
// written to "ts.zil" for the time-series analysis), the literal-content
// search, the open dialog for natal-data files, and event moments stored as
// charts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "nataldata/archivonatal.h"
#include "platform/archivos.h"

// What the batch read and the literal search ask of the chart statistics and
// the condition search, and of the shared windows. The defaults use the
// search dialog and the progress window of the shared windows and the chart
// loader's reading of a record, let every record pass and keep no
// statistics; the statistics and the condition search are installed over
// them at start.
struct EnlacesArchivoNatal {
    // Prepares a statistics run; afterwards normalises and writes it.
    std::function<void()> IniciarEstadistica;
    std::function<void()> TerminarEstadistica;
    // The file and the search text of the last literal search, for the report.
    std::function<void(const std::string& archivo, const std::string& texto)> AnotarBusqueda;
    // The condition search over a record's chart: true when it passes.
    std::function<bool(TRegistroNatal&)> BuscarCiclos;
    // The trace target of the condition search ("zil.trc"); null clears it.
    std::function<void(EscritorTexto*)> FijarTrazaBusqueda;
    // A record's day number (universal time, 0 when unreadable), latitude and
    // longitude of place block 1 (the chart loader's by default).
    std::function<double(const TRegistroNatal&)> FechaDeRegistro;
    std::function<double(const TRegistroNatal&)> LatitudDeRegistro;
    std::function<double(const TRegistroNatal&)> LongitudDeRegistro;
    // The search dialog: a new search (OK 1, "Todos" 6, "Cancelar" 2) and one
    // found record (OK 1, "&Siguiente" 7, "Todos" 6, "Cancelar" 2).
    std::function<int(const std::string& archivo, const std::string& titulo, std::string& texto)> BuscarPorTexto;
    std::function<int(const TRegistroNatal& r, const std::string& archivo, const std::string& titulo)>
        BuscarPorCondiciones;
    // The progress window: caption and gauge 0..100; hidden at the end.
    std::function<void(const std::string& titulo, int porcentaje)> MostrarProgreso;
    std::function<void()> OcultarProgreso;
};
EnlacesArchivoNatal& EnlacesNatales();
// Puts the defaults back (tests).
void RestablecerEnlacesNatales();

// A line pair (main record, filing record, description) into a natal record.
void FichasARegistroNatal(const TFichaNatal& principal, const TFichaNatal& archivo,
                          const std::string& descripcion, TRegistroNatal& r);
// A natal record into a line pair; fields the record cannot give (texts the
// chart loader's checked readers refuse) keep their values.
void RegistroNatalAFichas(const TRegistroNatal& r, TFichaNatal& archivo, TFichaNatal& principal);

// Appends the record's line to the current natal-data file. A record whose
// birth texts the chart loader refuses is not written (ErrorArchivoNatal
// with the loader's message).
void AnadirCartaArchivo(const TRegistroNatal& r);

// The n-th record (the first for n < 1) of the file whose line matches the
// record's name (an empty name matches every natal line). True when found;
// otherwise the record is left as it was.
bool BuscarEnesimoRegistro(const std::string& archivo, int n, TRegistroNatal& r);

// Reads every record of the file matching the search text into the natal
// list (after the current record, while there is room), writing "ts.zil",
// the trace "zil.trc" and the statistics. A record the list already holds
// (FichaIgualEnLista) is not added again; a message says how many were not.
// `cargados` tells whether any was added.
void LeerCartasConProgreso(const std::string& archivo, const std::string& texto, bool& cargados);

// A record of the natal list (other than `r` itself) with the same birth as
// `r`: name and place as written, the moment to the minute and the
// coordinates to the hundredth of a degree a natal-data line keeps. Null when
// there is none or `r` cannot be read. A batch read skips such records.
TRegistroNatal* FichaIgualEnLista(const TRegistroNatal& r);

// The literal-content search dialog over a natal-data file: true when the
// user accepted a record, which `r` then holds. "Todos" loads every record
// found (`cargados`) and gives false.
bool BuscarContenidoLiteral(const std::string& archivo, TRegistroNatal& r, bool& cargados);

// The open dialog for natal-data files ("Archivos Natales (*.DAT)|*.dat").
// On confirmation `nombre` is the chosen file and `existe` tells whether it
// was there; a missing file is created empty when `crear`. False when cancelled.
// The program's own files of ArchivosNoNatales are not listed.
bool ElegirArchivoNatal(std::string& nombre, bool crear, bool& existe);

// The program's working files that are named like natal-data files but
// hold no records (tables it writes, series it reads): the natal-data file
// dialogs do not list them. The subsystems that name them register each
// name at start; the place source (ArchivoGeoTexto, "geo.dat") is always
// one of them. Bare names; letter case does not matter.
void RegistrarArchivoNoNatal(const std::string& nombre);
std::vector<std::string> ArchivosNoNatales();

// Stores an event moment as a new record after the current one: a copy of
// `fuente` at the chart's moment (universal time) and place; the suffix, when
// given, is added to the name. False when the list is full.
bool AgregarCartaEvento(std::int32_t numero, const std::string& sufijo, const std::string& clave,
                        const TAstroBase& carta, const TRegistroNatal& fuente);
