#!/usr/bin/env python3
"""Writes the synthetic sample series the research pages draw from.

These are not measurements: every value comes from a formula below, so that
a new working folder can show the example pages of the elements that read
outside series. Each file is named and titled as synthetic (station "SIN").

  data/trabajo/SIN1998.txt  weather station "SIN": readings every 20 minutes
      from 1998-03-01 for four days, fixed columns as the station files use
      (day, month, year, hour, minute, temperature, wind direction, wind
      speed, pressure, radiation, rain, humidity). Temperature: 12 degrees
      plus a daily wave of 6 degrees peaking at 15 h and a slow 5-day wave of
      2 degrees; radiation: a half sine from 6 h to 18 h.

Run from the repository root: python3 scripts/muestras_sinteticas.py
"""
import math
import os

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def poner(linea, desde, hasta, valor):
    """Right-aligns valor in columns desde..hasta (1-based, inclusive)."""
    ancho = hasta - desde + 1
    valor = valor[:ancho]
    return linea[: hasta - len(valor)] + valor + linea[hasta:]


def linea_estacion(dia, mes, ano, hora, minuto, t, direccion, vel, bar, rad, lluvia, hum):
    l = " " * 64
    l = poner(l, 1, 2, "%02d" % dia)
    l = poner(l, 3, 4, "%02d" % mes)
    l = poner(l, 5, 6, "%02d" % (ano % 100))
    l = poner(l, 8, 9, "%02d" % hora)
    l = poner(l, 10, 11, "%02d" % minuto)
    l = poner(l, 13, 17, "%.1f" % t)
    l = poner(l, 19, 21, "%.0f" % direccion)
    l = poner(l, 32, 37, "%.1f" % vel)
    l = poner(l, 44, 48, "%.0f" % bar)
    l = poner(l, 49, 53, "%.0f" % rad)
    l = poner(l, 54, 58, "%.1f" % lluvia)
    l = poner(l, 60, 64, "%.0f" % hum)
    return l + "\r\n"


def estacion_sintetica():
    lineas = []
    for dia in range(1, 5):
        for paso in range(72):
            hora, minuto = divmod(paso * 20, 60)
            t_dias = (dia - 1) + (hora + minuto / 60.0) / 24.0
            temperatura = 12 + 6 * math.cos(2 * math.pi * (hora + minuto / 60.0 - 15) / 24) + 2 * math.sin(2 * math.pi * t_dias / 5)
            radiacion = max(0.0, 800 * math.sin(2 * math.pi * (hora + minuto / 60.0 - 6) / 24))
            humedad = 60 - 2 * (temperatura - 12)
            lineas.append(linea_estacion(dia, 3, 98, hora, minuto, temperatura, 180, 2.0, 1013, radiacion, 0.0, humedad))
    return "".join(lineas)


def main():
    ruta = os.path.join(RAIZ, "data", "trabajo", "SIN1998.txt")
    with open(ruta, "w", newline="", encoding="cp1252") as f:
        f.write(estacion_sintetica())
    print(ruta, os.path.getsize(ruta), "bytes")


if __name__ == "__main__":
    main()
