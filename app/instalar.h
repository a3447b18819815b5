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

// The side tools of the experiments library: "dibujo", the fern, the
// biography builder and the hypercube (part of InstalarSubsistemas).
void InstalarExperimentos();
// The wave strip, the listing "chart.zil" and the "ajusta" wheels and Pluto
// figures of the sky library (part of InstalarSubsistemas).
void InstalarOndasYFichas();
// The globe element "esfera" (part of InstalarSubsistemas).
void InstalarGlobos();
// The time-frequency analysis of the wave element (part of InstalarSubsistemas).
void InstalarAnalisisOndas();
// The phase maps "magneticw" of the geomagnetic toolkit (part of InstalarSubsistemas).
void InstalarMapasFase();
// The month calendar and the visibility element (part of InstalarSubsistemas).
void InstalarVisibilidad();
// The station medians and the station page of the geomagnetic toolkit (part of InstalarSubsistemas).
void InstalarPaginaEstacion();
// The sphere point analysis "barkin" of "ajusta" (part of InstalarSubsistemas).
void InstalarPuntosEsfera();
// The planetary dance of "ajusta" (part of InstalarSubsistemas).
void InstalarDanzaPlanetas();
// The weather-station series of "wheat" (part of InstalarSubsistemas).
void InstalarMeteo();
// The solar-terrestrial sub-commands of "ajusta" and their per-page reset (part of InstalarSubsistemas).
void InstalarAjusta();
// The plate bending "placa", the eclipse scene "eclipsis", the aperture
// hologram "holo" and the random-chart density map (part of InstalarSubsistemas).
void InstalarPlacaEclipseHolo();
// The field maps "STATS_Y.GHO" of the geomagnetic toolkit (part of InstalarSubsistemas).
void InstalarMapasCampo();
// The pattern window "Miscelánea de Gráficos" and the menu item that shows it (part of InstalarSubsistemas).
void InstalarPatrones();
// The rise and set tables, the sun rays and the cycle and verification
// elements of the sky library (part of InstalarSubsistemas).
void InstalarOrtosCiclos();
// The term sums, body diagram, domal diagram and chart series of the globes
// library (part of InstalarSubsistemas).
void InstalarSumasGlobo();
// The spring nets "slast" of the three-dimensional scenes (part of InstalarSubsistemas).
void InstalarRedesElasticas();
