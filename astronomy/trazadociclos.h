// Moving a chart's moment by a step of a planetary cycle: one n-th of the
// synodic cycle of two points, or as long as the angle between them takes to
// grow by a number of degrees. Each move leaves the trace of its iteration in
// "movechrt.trz" in the working folder.
#pragma once

#include <string>

#include "foundations/registronatal.h"

// Day number (UT) reached from the record's moment. `unidad` "/" reads
// `cantidad` as a harmonic number n (step 360 / n degrees), "g" as degrees.
// The pair is the two characters after the first `unidad` in `texto` (‘/lm’:
// Moon and Mars), or "c" and the second character when the unit letter is
// absent; its value is the second point's longitude minus the first's. The
// step moves that value by the asked angle at the pair's signed mean rate, so
// a falling pair ("le") reaches a positive step earlier in time. The record is
// not changed. `alcanzado` (when given) says whether the target angle was met
// within 0.01 arc second in 50 rounds; when it was not (or the two points keep
// the same pace) the user is told and the record's own moment is returned,
// with the trace showing the remaining angle.
//
// A text with nothing after the unit letter (or an empty text), an amount 0
// with unit "/" and a record whose moment cannot be read are refused with a
// message: the record's own moment is returned and no trace is written.
// A trace file that cannot be written throws std::runtime_error.
double TrazarCiclo(const TRegistroNatal& registro, char unidad, const std::string& texto, double cantidad,
                   bool* alcanzado = nullptr);
