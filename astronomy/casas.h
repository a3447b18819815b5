// House cusps in ten house systems, with an equal-house fallback at polar
// latitudes, and the house position (1 to 13) of any point.
//
// Cusp routines take n (1 the ascendant ... 10 the MC ... 12), tsg the
// Greenwich sidereal time in hours, phi the latitude (north positive) and
// lambdaG the longitude (east positive) in degrees; they return ecliptic
// longitudes in [0, 360] under OblicuidadVigente, which callers set first.
// The system is SistemaCasasVigente (codes as NombresSistemasCasas:
// 0 Placidus, 1 HTAU, 2 Koch, 3 topocentric, 4 equal from the ascendant,
// 5 equal from the MC, 6 Regiomontanus, 7 Campanus, 8 equal right ascension,
// 9 Morinus; above 9 as Placidus without the polar fallback).
#pragma once

enum SistemaCasa : int {
    CasasPlacidus = 0,
    CasasHoraria = 1,
    CasasKoch = 2,
    CasasTopocentricas = 3,
    CasasIgualesAscendente = 4,
    CasasIgualesMedioCielo = 5,
    CasasRegiomontano = 6,
    CasasCampano = 7,
    CasasAscensionRecta = 8,
    CasasMorino = 9,
};

// Cusp n in the current system.
double CuspideSegunSistema(int n, double tsg, double phi, double lambdaG);
// Cusp (n + 8) mod 12 + 1 (n = 1 the MC, n = 4 the ascendant), with the
// right ascension of the meridian in degrees.
double CuspideDesdeMedioCielo(int n, double tsg, double phi, double lambdaG, double& ramc);
// House position in [1, 13) of the point (alfa, delta) with semi-arc SD at
// latitude phi for the meridian's right ascension ramc (degrees); clase tells
// which branch placed it.
void PosicionEnCasas(double& p, int& clase, double ramc, double sd, double phi, double alfa, double delta);
double PosicionEnCasas(double ramc, double sd, double phi, double alfa, double delta);

// Semi-arc iteration; returns the longitude and the rounds made in `rondas`.
double CuspidePlacidus(int n, double tsg, double phi, double lambdaG, int maxRondas, int promediarDesde,
                       double tolSegundos, int& rondas);
double CuspideHoraria(int n, double tsg, double phi, double lambdaG);
double CuspideKoch(int n, double tsg, double phi, double lambdaG);
double CuspideTopocentrica(int n, double tsg, double phi, double lambdaG);
double CuspideRegiomontano(int n, double tsg, double phi, double lambdaG);
double CuspideCampano(int n, double tsg, double phi, double lambdaG);
double CuspideAscensionRecta(int n, double tsg, double phi, double lambdaG);
double CuspideMorino(int n, double tsg, double phi, double lambdaG);
// phi below the polar circle of the current obliquity, else the latitude
// whose tangent is cot^2(eps) / tan(phi).
double LatitudPolarCorregida(double phi);
