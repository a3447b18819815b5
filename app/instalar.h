// Connects the subsystems at start: each lower library declares hooks for
// services that live above it; the program's entry, which sees them all,
// installs them before the windows are created.
#pragma once

void InstalarSubsistemas();

// The harmogram panel of the main window (part of InstalarSubsistemas).
void InstalarArmonogramas();

// The three-dimensional scene elements (part of InstalarSubsistemas).
void InstalarEscenas();
// The sunspot-group element of the solar-terrestrial library (part of InstalarSubsistemas).
void InstalarGruposManchas();

// The chart tables of the page (part of InstalarSubsistemas).
void InstalarTablasCarta();

// The station medians and the station page of the geomagnetic toolkit (part of InstalarSubsistemas).
void InstalarPaginaEstacion();
