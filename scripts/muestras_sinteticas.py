#!/usr/bin/env python3
"""Writes the synthetic sample series the research pages draw from.

These are not measurements: every value comes from a formula below, so that
a new working folder can show the example pages of the elements that read
outside series. A file whose name the program fixes keeps that name; the
others carry "SIN" (the synthetic station) in theirs, and every example page
that reads one says that it is synthetic. A sample under the name of a real
data file also says so on its first line, where its reader skips a heading
(see MARCA). Rerunning the script gives the same bytes.

  data/trabajo/SIN1998.txt  weather station "SIN": the whole of 1998, nine
      readings a day, every 160 minutes from minute 53 x (d mod 3) of day d
      of the year, so that every three days (one column of the day-by-hour
      map) leave no gap of more than 9 minutes; fixed columns as the station files use (day, month,
      year, hour, minute, temperature, wind direction, wind speed, pressure,
      radiation, rain, humidity). Temperature: 12 degrees plus a daily wave
      of 6 degrees peaking at 15 h and a 27-day wave of 3 degrees (the Sun's
      turn as seen from the Earth); radiation: a half sine from 6 h to 18 h.

  data/trabajo/gmostat.txt  observatory list with the synthetic station
      "SIN" only (40 N, 10 E; fields: free token, code and first date,
      last date, latitude, longitude, one blank apart).

  data/trabajo/wdc_txt/SIN1999.txt, SIN2003.txt  hourly World Data Center
      records of station "SIN" for January and February of 1999 and 2003:
      one 120-column line per element (X, Y, Z) and day, tabular base in
      hundreds of nT in columns 17-20, 24 hourly values of 4 columns from
      column 21, the daily mean in columns 117-120. Each component is a
      constant plus a daily wave in local time (X 25 nT, Y 20 nT, Z 12 nT,
      with a 10 nT half-day wave on X) whose size grows and shrinks by 30 %
      over 27.32 days (counted from 1999-01-01): the Moon's month, so that a
      phase map against the Moon's longitude shows it.

  data/trabajo/wdc_1min/SIN0103m.wdc  one day (2001-03-15) of one-minute
      records of the same station: for X, Y and Z in turn 24 hour lines of
      400 columns (date "yymmdd" in 13-18, element 19, hour 20-21, sixty
      values of 6 columns in nT from column 35). A year without hourly
      files: their conversion writes a bin file for every month of its
      years, and a bin file that exists is not made again from minutes.

  data/trabajo/SIN1999.GHO  the same records of 1999 as the year file the
      single-station analysis ("ajusta=soho" with ".GHO") reads from the
      working folder.

  data/trabajo/montssn.txt  monthly sunspot numbers "year month value",
      1964-2019: an 11-year cycle 80 * (1 - cos) with its minima at the
      start of 1965, 1976, 1987, 1998 and 2009 and peaks of 160, plus a
      27-month wave of 10 (negative values cut to 0).

  data/trabajo/MONTSN.TXT  the same monthly numbers in the columns the wave
      element's monthly source ("month" in the option text) reads: the year
      in columns 1-4, the month in 5-7, the value in 8-13 ("%4d%3d%6.1f").

  data/trabajo/dayssn2.dat (1999-2003), data/SINdiario.ssn (2000-2001)  daily
      sunspot numbers, "yyyymmdd yyyy.ffff vvvv" (the number in columns
      19-22): the same cycle times a wave of 40 % over the synodic month,
      largest at full Moon, so that the series against the Moon's phase
      ("le") shows it. "dayssn2.dat" is the file the phase maps and the
      start-up reduction read; the ".ssn" name is what the series reader
      of "ajusta=soho" takes as a daily sunspot file (from the data folder).

  data/trabajo/sunspots.txt  the same monthly numbers for 1964-2000 as the
      table "ajusta=sunspotter" converts: one row per year, the year in
      columns 1-4 and month m in columns 6m+1..6m+6.

  data/trabajo/g2000.txt  the sunspot-group year file of the element
      "sundial": six synthetic groups in March 2000 observed daily at noon,
      each at a fixed Carrington longitude and latitude, seen while within
      80 degrees of the central meridian (whose Carrington longitude falls
      13.2 degrees a day), with areas that grow and decay. Fixed columns:
      year 1-4, month 5-6, day and fraction 7-12, group 13-20, kind 21-22,
      type 23-24, areas 25-29, 30-34, 35-39, whole area 40-44, distance
      from the disk centre 46-50, position angle 52-56, Carrington
      longitude 58-62, latitude 64-68, central-meridian distance 70-74.

  data/trabajo/C04_EOPk.txt  a daily Earth-orientation series of 1995 in
      fixed columns (year 3-6, month 9-10, day 13-14, the MJD, two pole
      coordinates, length of day in seconds 50-61): 1.5 ms plus an annual
      wave of 0.4 ms, a half-year wave of 0.3 ms and a 13.66-day tidal wave
      of 0.3 ms.

  data/trabajo/_eopc04.txt  the first half of 1995 of the same series in
      the older layout with month names (name in columns 1-7, day in 8-9,
      then MJD, x, y, UT1-UTC, LOD, dPsi, dEps) that the start-up reduces
      to "_eop04.txt".

  data/trabajo/qANSS6p5.txt  an earthquake catalogue of forty synthetic
      events of 1995 (magnitude 6.5 to 7.4, places and moments from a fixed
      pseudo-random sequence): date "yyyy/mm/dd" in 1-10, time 12-22,
      latitude 23-29, longitude 32-39, depth 42-48, magnitude 49-54. At
      start the program sets the length of day at each one against the
      whole series ("EOP65.zil") and writes them as natal data
      ("qANSS6p5.dat").

  data/trabajo/SINcinturon.txt  a point set of the sphere analysis
      "ajusta=barkin": sixty points along the great circle whose pole is
      60 N 30 E, each moved off it by up to 3 degrees, "longitude latitude
      weight" a line; the pole search should find that pole.

  data/SINros01.coe .. SINros12.coe  twelve harmonic coefficient files of
      the roses of "ajusta=rivoz" (read from the data folder), "n amplitude
      phase" a line for harmonics 1-12: harmonic 1 keeps its phase near 40
      degrees (a steady wave), harmonic 2 turns 30 degrees a file, the
      others have pseudo-random phases.

  data/trabajo/SINmarte.txe  an orbital table of a synthetic Mars: the
      body on a fixed Kepler ellipse (elements of 2000: a 1.523679 AU,
      e 0.0934, i 1.85 deg, node 49.56 deg, perihelion 336.06 deg, mean
      longitude 355.45 deg), heliocentric ecliptic longitude, latitude,
      distance (AU) and its daily rate, every 10 days of 2000-2005, in the
      text layout of an ephemeris service (date in columns 1-22, six unread
      fields, then the four values). Against the program's own ephemeris it
      shows the planetary perturbations the fixed ellipse leaves out.

  data/trabajo/pluton.txe  the table "ajusta=pluton" studies: a synthetic
      Pluto on a fixed Kepler ellipse (elements of 2000, period 90560 days),
      every 240 days from 1850 for 300 years, in fixed columns (date
      " yyyy-Mon-dd" in 1-12, "*" in column 20, longitude 48-55, latitude
      57-64, distance in AU 66-78). One whole orbit and a little more, so
      the period search and the one-orbit Fourier series have their data.

Run from the repository root: python3 scripts/muestras_sinteticas.py
"""
import datetime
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
    inicio = datetime.date(1998, 1, 1)
    for d in range(365):
        fecha = inicio + datetime.timedelta(days=d)
        for minutos in range(53 * (d % 3), 24 * 60, 160):
            hora, minuto = divmod(minutos, 60)
            h = minutos / 60.0
            t_dias = d + h / 24.0
            temperatura = 12 + 6 * math.cos(2 * math.pi * (h - 15) / 24) + 3 * math.sin(2 * math.pi * t_dias / 27)
            radiacion = max(0.0, 800 * math.sin(2 * math.pi * (h - 6) / 24))
            humedad = 60 - 2 * (temperatura - 12)
            lineas.append(linea_estacion(fecha.day, fecha.month, 98, hora, minuto, temperatura, 180, 2.0, 1013,
                                         radiacion, 0.0, humedad))
    return "".join(lineas)


# ---- Geomagnetic observatory "SIN" ----------------------------------------------------------

LAT_SIN, LON_SIN = 40.0, 10.0
MESES_WDC = ((1, 31), (2, 28))


def lista_observatorios():
    return "Sintetica SIN1999-01-01 2003-02-28 %.3f %.3f\r\n" % (LAT_SIN, LON_SIN)


def componentes_sin(dias_desde_1999, hora_ut):
    """X, Y, Z in nT of the synthetic station at an hour of a day."""
    local = hora_ut + LON_SIN / 15.0
    diaria = 2 * math.pi * (local - 12) / 24
    # The daily wave grows and shrinks by 30 % over 27.32 days.
    f = 1 + 0.3 * math.sin(2 * math.pi * (dias_desde_1999 + hora_ut / 24.0) / 27.32)
    x = 27000 + f * (25 * math.cos(diaria) + 10 * math.cos(2 * diaria))
    y = 300 + f * 20 * math.sin(diaria)
    z = 38000 - f * 12 * math.cos(diaria)
    return x, y, z


def linea_wdc(ano, mes, dia, elemento, valores):
    """One hourly record: 120 columns, values as base x 100 + the 4-column field."""
    base = int(math.floor(min(valores) / 100.0)) - 1
    campos = [int(round(v - base * 100)) for v in valores]
    media = int(round(sum(campos) / len(campos)))
    l = "SIN%02d%02d%s%02d" % (ano % 100, mes, elemento, dia)
    l += "    %02d" % (ano // 100)  # columns 11-14 blank flags, 15-16 the century
    l += "%4d" % base
    l += "".join("%4d" % c for c in campos)
    l += "%4d" % media
    assert len(l) == 120, len(l)
    return l + "\r\n"


def anio_wdc(ano):
    import datetime
    origen = datetime.date(1999, 1, 1)
    lineas = []
    for mes, dias in MESES_WDC:
        for dia in range(1, dias + 1):
            n = (datetime.date(ano, mes, dia) - origen).days
            horas = [componentes_sin(n, h + 0.5) for h in range(24)]
            for k, elemento in enumerate("XYZ"):
                lineas.append(linea_wdc(ano, mes, dia, elemento, [c[k] for c in horas]))
    return "".join(lineas)


def dia_minutos_wdc(ano, mes, dia):
    """One day of one-minute records: for X, Y and Z in turn, 24 hour lines
    of 400 columns (code in 1-3, date "yymmdd" in 13-18, element in 19, hour
    in 20-21, 60 values of 6 columns in nT from column 35)."""
    import datetime
    n = (datetime.date(ano, mes, dia) - datetime.date(1999, 1, 1)).days
    lineas = []
    for k, elemento in enumerate("XYZ"):
        for hora in range(24):
            l = "SIN         %02d%02d%02d%s%02dQ  %10s" % (ano % 100, mes, dia, elemento, hora, "")
            for minuto in range(60):
                l += "%6d" % int(round(componentes_sin(n, hora + (minuto + 0.5) / 60.0)[k]))
            l += " " * 6
            assert len(l) == 400, len(l)
            lineas.append(l + "\r\n")
    return "".join(lineas)


# ---- Monthly sunspot numbers ------------------------------------------------------------------


def nivel_ciclo(t):
    """The 11-year cycle of the sunspot samples at decimal year t: 0 to 160."""
    return 80 * (1 - math.cos(2 * math.pi * (t - 1965.0) / 11.0))


def manchas_mensuales():
    lineas = []
    for ano in range(1964, 2020):
        for mes in range(1, 13):
            t = ano + (mes - 0.5) / 12.0
            valor = nivel_ciclo(t) + 10 * math.sin(2 * math.pi * (t - 1964.0) * 12 / 27)
            lineas.append("%4d %2d %6.1f\r\n" % (ano, mes, max(0.0, valor)))
    return "".join(lineas)


def manchas_mensuales_montsn():
    """The monthly numbers in the fixed columns of "MONTSN.TXT"."""
    lineas = []
    for linea in manchas_mensuales().split("\r\n"):
        if linea:
            ano, mes, valor = linea.split()
            lineas.append("%4d%3d%6.1f\r\n" % (int(ano), int(mes), float(valor)))
    return "".join(lineas)


def manchas_diarias(primero, ultimo):
    """"yyyymmdd yyyy.ffff vvvv": the date, the decimal year and the number in
    columns 19-22. The cycle level times a wave of +-40 % over the synodic
    month (29.53 days, counted from the new Moon of 2000-01-06 18:14 UT)."""
    import datetime
    lineas = []
    dia = datetime.date(primero, 1, 1)
    luna = datetime.datetime(2000, 1, 6, 18, 14)
    while dia.year <= ultimo:
        inicio = datetime.date(dia.year, 1, 1)
        largo = (datetime.date(dia.year + 1, 1, 1) - inicio).days
        t = dia.year + ((dia - inicio).days + 0.5) / largo
        edad = (datetime.datetime(dia.year, dia.month, dia.day, 12) - luna).total_seconds() / 86400.0
        valor = nivel_ciclo(t) * (1 - 0.4 * math.cos(2 * math.pi * edad / 29.530589))  # full Moon at half the month
        lineas.append("%04d%02d%02d %9.4f%4d\r\n" % (dia.year, dia.month, dia.day, t, int(round(valor))))
        dia += datetime.timedelta(days=1)
    return "".join(lineas)



def manchas_por_filas():
    """One row per year, 1964-2000: the year in columns 1-4 and month m in
    columns 6m+1..6m+6 (the monthly numbers above, one decimal)."""
    meses = {}
    for linea in manchas_mensuales().split("\r\n"):
        if linea:
            ano, mes, valor = linea.split()
            meses[(int(ano), int(mes))] = float(valor)
    filas = []
    for ano in range(1964, 2001):
        filas.append("%4d  " % ano + "".join("%6.1f" % meses[(ano, m)] for m in range(1, 13)) + "\r\n")
    return "".join(filas)


# ---- Earth orientation and earthquakes --------------------------------------------------------


def lod_1995(n):
    """Length of day in seconds on day n (0 = 1995-01-01) of the samples."""
    return (0.0015 + 0.0004 * math.cos(2 * math.pi * (n - 30) / 365.25)
            + 0.0003 * math.cos(4 * math.pi * (n - 120) / 365.25)
            + 0.0003 * math.sin(2 * math.pi * n / 13.6608))


def polo_1995(n):
    """Pole coordinates x, y in arc seconds: a 433-day circle."""
    return 0.1 + 0.15 * math.cos(2 * math.pi * n / 433.0), 0.3 + 0.15 * math.sin(2 * math.pi * n / 433.0)


def serie_c04_meses():
    """The first half of 1995 in the older layout the start-up reduces to
    "_eop04.txt": the month's name in columns 1-7, the day in 8-9, then MJD,
    x, y, UT1-UTC, LOD, dPsi and dEps. UT1-UTC runs down by the LOD each day."""
    import datetime
    nombres = ("JAN", "FEB", "MAR", "APR", "MAY", "JUN")
    lineas = []
    ut1 = 0.4
    for n in range(181):
        dia = datetime.date(1995, 1, 1) + datetime.timedelta(days=n)
        x, y = polo_1995(n)
        lineas.append("%7s%2d %5d %9.6f %8.6f %9.7f %9.7f %9.6f %9.6f\r\n" % (
            nombres[dia.month - 1], dia.day, 49718 + n, x, y, ut1, lod_1995(n), -0.05, -0.004))
        ut1 -= lod_1995(n)
    return "".join(lineas)


def serie_lod():
    """Daily length of day of 1995: year in columns 3-6, month 9-10, day
    13-14, the MJD, two pole coordinates, LOD in seconds in columns 50-61.
    LOD = 1.5 ms + 0.4 ms annual + 0.3 ms semiannual + 0.3 ms over the
    13.66-day tide."""
    import datetime
    lineas = []
    dia = datetime.date(1995, 1, 1)
    mjd = 49718  # 1995-01-01
    while dia.year == 1995:
        n = (dia - datetime.date(1995, 1, 1)).days
        lod = lod_1995(n)
        x, y = polo_1995(n)
        l = "  %4d  %02d  %02d  %5d  %9.6f  %9.6f      %12.10f" % (dia.year, dia.month, dia.day, mjd, x, y, lod)
        assert len(l) == 61, len(l)
        lineas.append(l + "\r\n")
        dia += datetime.timedelta(days=1)
        mjd += 1
    return "".join(lineas)


def catalogo_sismos():
    """Forty earthquakes of 1995, magnitude 6.5 to 7.4, at places and times
    from a fixed pseudo-random sequence: year/month/day hour:minute:seconds,
    latitude 23-29, longitude 32-39, depth 42-48, magnitude 49-54."""
    import datetime
    semilla = 19950101

    def azar():
        nonlocal semilla
        semilla = (semilla * 1103515245 + 12345) % 2147483648
        return semilla / 2147483648.0

    sismos = []
    for _ in range(40):
        momento = datetime.datetime(1995, 1, 1) + datetime.timedelta(seconds=int(azar() * 364 * 86400))
        sismos.append((momento, -60 + 120 * azar(), -180 + 360 * azar(), 5 + 600 * azar() ** 3,
                       6.5 + 0.9 * azar() ** 2))
    lineas = []
    for momento, lat, lon, prof, mag in sorted(sismos):
        l = "%04d/%02d/%02d %02d:%02d:%05.2f%7.3f  %8.3f  %7.2f%6.2f" % (
            momento.year, momento.month, momento.day, momento.hour, momento.minute, momento.second, lat, lon,
            prof, mag)
        assert len(l) == 54, len(l)
        lineas.append(l + "\r\n")
    return "".join(lineas)



# ---- Sunspot groups ---------------------------------------------------------------------------


def grupos_manchas():
    """Daily observations at noon of six groups in March 2000 that keep their
    Carrington longitude and latitude while the Sun turns under them (the
    central meridian's Carrington longitude falls 13.2 degrees a day, 0 at
    2000-03-01 0h); each is seen while within 80 degrees of the central
    meridian, its area growing and then decaying over its life."""
    grupos = [  # number, Carrington longitude, latitude, first and last day, largest area
        (1001, 300.0, 15.0, 1, 20, 400), (1002, 250.0, -12.0, 3, 24, 250), (1003, 200.0, 22.0, 5, 28, 600),
        (1004, 120.0, -18.0, 8, 31, 300), (1005, 60.0, 8.0, 12, 31, 500), (1006, 340.0, -25.0, 18, 31, 150)]
    lineas = []
    for dia in range(1, 32):
        t = dia - 1 + 0.5
        centro = (-13.2 * t) % 360
        for numero, carrington, latitud, primero, ultimo, mayor in grupos:
            if not primero <= dia <= ultimo:
                continue
            dmc = (carrington - centro + 180) % 360 - 180  # central-meridian distance
            if abs(dmc) > 80:
                continue
            vida = (dia - primero + 0.5) / (ultimo - primero + 1)
            area = int(round(mayor * math.sin(math.pi * vida)))
            x = math.cos(math.radians(latitud)) * math.sin(math.radians(dmc))
            y = math.sin(math.radians(latitud))
            distancia = math.hypot(x, y)
            angulo = math.degrees(math.atan2(-x, y)) % 360
            l = "2000%02d%06.3f%8da   %5d%5d%5d%5d %5.3f %5.1f %5.1f %5.1f %5.1f" % (
                3, dia + 0.5, numero, area // 4, area // 4, area // 2, area, distancia, angulo, carrington, latitud,
                dmc)
            lineas.append(l + "\r\n")
    return "".join(lineas)



# ---- Points on the sphere ---------------------------------------------------------------------


def cinturon_puntos():
    """Sixty points along the great circle whose pole is 60 N 30 E, each
    moved off it by up to 3 degrees (a fixed sequence), one "longitude
    latitude weight" line each."""
    polo_lat, polo_lon = math.radians(60.0), math.radians(30.0)
    pz = (math.cos(polo_lat) * math.cos(polo_lon), math.cos(polo_lat) * math.sin(polo_lon), math.sin(polo_lat))
    # Two unit vectors square to the pole and to each other.
    ux = (-math.sin(polo_lon), math.cos(polo_lon), 0.0)
    uy = (pz[1] * ux[2] - pz[2] * ux[1], pz[2] * ux[0] - pz[0] * ux[2], pz[0] * ux[1] - pz[1] * ux[0])
    lineas = []
    for k in range(60):
        a = 2 * math.pi * k / 60
        desvio = math.radians(3.0 * math.sin(7.3 * k))
        v = [math.cos(desvio) * (math.cos(a) * ux[i] + math.sin(a) * uy[i]) + math.sin(desvio) * pz[i]
             for i in range(3)]
        lat = math.degrees(math.asin(max(-1.0, min(1.0, v[2]))))
        lon = math.degrees(math.atan2(v[1], v[0])) % 360
        lineas.append("%8.3f %7.3f 1\r\n" % (lon, lat))
    return "".join(lineas)



# ---- Harmonic coefficient files ---------------------------------------------------------------


def coeficientes_rosas():
    """Twelve coefficient files, one a month, twelve harmonics each: "n
    amplitude phase" a line. Harmonic 1 keeps its phase (40 degrees, the
    amplitude 10 +- 1): a steady wave, its points close together; harmonic
    2 turns 30 degrees a month (amplitude 4): the points go round; the
    others have phases of a fixed pseudo-random sequence and amplitude 1."""
    archivos = {}
    semilla = 12345
    for mes in range(1, 13):
        lineas = []
        for k in range(1, 13):
            semilla = (semilla * 1103515245 + 12345) % 2147483648
            azar = semilla / 2147483648.0
            if k == 1:
                amplitud, fase = 10 + math.sin(mes), 40 + 5 * math.cos(2 * mes)
            elif k == 2:
                amplitud, fase = 4.0, (30 * mes) % 360
            else:
                amplitud, fase = 1.0, 360 * azar
            lineas.append("%3d %8.3f %7.2f\r\n" % (k, amplitud, fase))
        archivos["SINros%02d.coe" % mes] = "".join(lineas)
    return archivos


# ---- Orbital table of a Kepler Mars -----------------------------------------------------------

MESES_INGLES = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def kepler(jd, a, e, i, nodo, peri, l0, periodo):
    """Heliocentric ecliptic longitude, latitude (degrees) and distance (AU)
    of a body on a fixed ellipse (elements of 2000, mean longitude l0)."""
    m = math.radians((l0 + 360.0 / periodo * (jd - 2451545.0) - peri) % 360)
    ex = m
    for _ in range(50):
        ex = ex - (ex - e * math.sin(ex) - m) / (1 - e * math.cos(ex))
    nu = 2 * math.atan2(math.sqrt(1 + e) * math.sin(ex / 2), math.sqrt(1 - e) * math.cos(ex / 2))
    r = a * (1 - e * math.cos(ex))
    u = nu + math.radians(peri - nodo)  # argument of latitude
    ir, om = math.radians(i), math.radians(nodo)
    x = r * (math.cos(om) * math.cos(u) - math.sin(om) * math.sin(u) * math.cos(ir))
    y = r * (math.sin(om) * math.cos(u) + math.cos(om) * math.sin(u) * math.cos(ir))
    z = r * math.sin(u) * math.sin(ir)
    return math.degrees(math.atan2(y, x)) % 360, math.degrees(math.asin(z / r)), r


def marte_kepler(jd):
    return kepler(jd, 1.523679, 0.0934, 1.85, 49.56, 336.06, 355.45, 686.98)


def tabla_pluton():
    """Fixed columns: date in 1-12 (" yyyy-Mon-dd"), "*" in column 20,
    longitude 48-55, latitude 57-64, distance 66-78."""
    import datetime
    t = ["Tabla SINTETICA de Pluton: una elipse de Kepler fija, hecha por\r\n",
         "scripts/muestras_sinteticas.py; no son medidas.\r\n"]
    origen = datetime.date(1850, 1, 1)
    jd0 = 2396758.5  # 1850-01-01 0h
    for k in range(0, 300 * 365, 240):
        fecha = origen + datetime.timedelta(days=k)
        lon, lat, r = kepler(jd0 + k, 39.48211675, 0.24882730, 17.14001206, 110.30393684, 224.06891629,
                             238.92903833, 90560.0)
        l = " %04d-%s-%02d 00:00 *" % (fecha.year, MESES_INGLES[fecha.month - 1], fecha.day)
        l = l.ljust(47) + "%8.4f %8.4f %13.9f" % (lon, lat, r)
        assert len(l) == 78 and l[5] == "-" and l[9] == "-" and l[19] == "*", l
        t.append(l + "\r\n")
    return "".join(t)


def tabla_marte():
    import datetime
    t = ["Tabla orbital SINTETICA: Marte en una elipse de Kepler fija (sin perturbaciones).\r\n",
         "Hecha por scripts/muestras_sinteticas.py; no son medidas.\r\n",
         " Date__(UT)__HR:MN     a b c d e f  hEcl-Lon hEcl-Lat  r  rdot\r\n",
         "$$SOE\r\n"]
    origen = datetime.date(2000, 1, 1)
    for k in range(0, 6 * 365, 10):
        fecha = origen + datetime.timedelta(days=k)
        jd = 2451544.5 + k
        lon, lat, r = marte_kepler(jd)
        rdot = marte_kepler(jd + 0.5)[2] - marte_kepler(jd - 0.5)[2]
        texto = " %04d-%s-%02d 00:00" % (fecha.year, MESES_INGLES[fecha.month - 1], fecha.day)
        t.append("%-22s 1 2 3 4 5 6 %.4f %.4f %.9f %.7f\r\n" % (texto, lon, lat, r, rdot))
    t.append("$$EOE\r\n")
    return "".join(t)


# The heading of the samples that carry the names of real data files: each
# reader skips a line that does not read as data (short, no date in front).
MARCA = "# Muestra sint\u00e9tica de scripts/muestras_sinteticas.py: no son medidas\r\n"


def escribir(relativa, texto, carpeta="trabajo"):
    """Writes data/<carpeta>/<relativa>; carpeta "" is the data folder itself."""
    ruta = os.path.join(RAIZ, "data", carpeta, *relativa.split("/"))
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, "w", newline="", encoding="cp1252") as f:
        f.write(texto)
    print(relativa, os.path.getsize(ruta), "bytes")


def main():
    escribir("SIN1998.txt", estacion_sintetica())
    escribir("gmostat.txt", lista_observatorios())
    for ano in (1999, 2003):
        escribir("wdc_txt/SIN%d.txt" % ano, anio_wdc(ano))
    escribir("SIN1999.GHO", anio_wdc(1999))
    escribir("wdc_1min/SIN0103m.wdc", dia_minutos_wdc(2001, 3, 15))
    escribir("montssn.txt", MARCA + manchas_mensuales())
    escribir("MONTSN.TXT", MARCA + manchas_mensuales_montsn())
    escribir("dayssn2.dat", MARCA + manchas_diarias(1999, 2003))
    escribir("sunspots.txt", MARCA + manchas_por_filas())
    escribir("g2000.txt", MARCA + grupos_manchas())
    escribir("C04_EOPk.txt", MARCA + serie_lod())
    escribir("_eopc04.txt", MARCA + serie_c04_meses())
    escribir("qANSS6p5.txt", MARCA + catalogo_sismos())
    # The series tools read their files from the program's data folder.
    escribir("SINdiario.ssn", manchas_diarias(2000, 2001), carpeta="")
    escribir("SINcinturon.txt", cinturon_puntos())
    escribir("SINmarte.txe", tabla_marte())
    for nombre, texto in sorted(coeficientes_rosas().items()):
        escribir(nombre, texto, carpeta="")
    escribir("pluton.txe", tabla_pluton())


if __name__ == "__main__":
    main()
