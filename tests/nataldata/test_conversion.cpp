// Natal records and natal-data lines: conversion, the n-th record, the batch
// read, the literal search dialog flow, the open dialog and event charts.
#include "test_archivonatal_comun.h"

#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/busqueda.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"

namespace {

std::string LineaCarta(const std::string& nombre, const std::string& fecha, const std::string& descripcion) {
    return "\\A>2004- 1-22 15:48 -1.00  40.45   -3.70\\S>" + fecha + "  7: 5 -1.00  40.45   -3.70  0.00\\N>" + nombre +
           "\\L>" + "Logroño"_cp + "\\D>" + descripcion + " s(30)";
}

// Named before the list: clang 14 crashes on a "_cp" literal inside a braced list.
const char* const kJoseNunez = "José Núñez"_cp;
const char* const kMariaGuell = "María Güell"_cp;
const char* const kJoseRuiz = "José Ruiz"_cp;
const std::vector<std::string> kCartas = {
    LineaCarta(kJoseNunez, "1950- 3- 4", ":P:V: escritor"),
    LineaCarta(kMariaGuell, "1961-12-25", ":P:H:"),
    LineaCarta("Terremoto de Agadir", "1960- 2-29", ":E: terremoto R=5.7 K=15 "),
    LineaCarta(kJoseRuiz, "1899- 7-14", ":P:V:"),
};

std::string Contenido(const std::vector<std::string>& lineas) {
    std::string c;
    for (const std::string& l : lineas) c += l + "\r\n";
    return c;
}

// The records of the natal list after the first, in order.
std::vector<std::string> NombresEnLista() {
    std::vector<std::string> v;
    for (TRegistroNatal* r = PrimerRegistro->Siguiente; r; r = r->Siguiente) v.push_back(r->Nombre);
    return v;
}

}  // namespace

class ConversionNatal : public CarpetaNatal {
protected:
    void SetUp() override {
        CarpetaNatal::SetUp();
        IniciarListaNatal();
        Escribir("cartas.dat", Contenido(kCartas));
    }
    void TearDown() override {
        LiberarListaNatal();
        CarpetaNatal::TearDown();
    }
};

TEST_F(ConversionNatal, FichasARegistroYVuelta) {
    TFichaNatal m, f;
    m.Nombre = "Ana";
    m.Lugar = "Madrid";
    m.Anno = 1948; m.Mes = 5; m.Dia = 3; m.Hora = 17; m.Minuto = 10; m.Segundo = 0;
    m.Zona = -1; m.Latitud = 40.4; m.Longitud = -(3 + 47 / 60.0); m.Zona2 = -0.5;
    f.Anno = 2004; f.Mes = 1; f.Dia = 22; f.Hora = 15; f.Minuto = 48;
    f.Zona = -1; f.Latitud = 40.45; f.Longitud = -3.7;
    TRegistroNatal r;
    r.Copias = 2;
    r.LugarActivo = 2;
    r.Codigo = "x";
    FichasARegistroNatal(m, f, ":P:H:", r);
    EXPECT_EQ(r.Nombre, "Ana");
    EXPECT_EQ(r.Lugar(1).Lugar, "Madrid");
    EXPECT_EQ(r.DifGMT.substr(0, 1), "-");
    EXPECT_EQ(r.Lugar(1).Zona, r.DifGMT);
    EXPECT_EQ(r.Lugar(1).Latitud, "40:24:00 N");
    EXPECT_EQ(r.Lugar(1).Longitud, "3:47:00 W");
    EXPECT_EQ(r.Comentario, ":P:H:");
    EXPECT_EQ(r.Codigo, "");
    EXPECT_EQ(r.Copias, 1);
    EXPECT_EQ(r.LugarActivo, 1);
    EXPECT_DOUBLE_EQ(r.DiaJuliano, TextosAFechaSimple("22/1/2004", "15:48", "0:00", 0));
    EXPECT_FLOAT_EQ(r.LatitudNum, 40.45f);
    // The date and time read as the user would type them, without the
    // blanks the time column is padded with.
    EXPECT_EQ(r.Fecha, "3/5/1948");
    EXPECT_EQ(r.Hora, "17:10:00");
    const std::tuple<int, int, const char*> horas[] = {{17, 45, "17:45:00"}, {5, 3, "5:03:00"}, {0, 0, "0:00:00"}};
    for (const auto& [h, mi, texto] : horas) {
        TFichaNatal otra = m;
        otra.Hora = h;
        otra.Minuto = mi;
        TRegistroNatal leida;
        FichasARegistroNatal(otra, f, "", leida);
        EXPECT_EQ(leida.Hora, texto);
    }

    TFichaNatal f2, m2;
    RegistroNatalAFichas(r, f2, m2);
    EXPECT_EQ(m2.Anno, 1948); EXPECT_EQ(m2.Mes, 5); EXPECT_EQ(m2.Dia, 3);
    EXPECT_EQ(m2.Hora, 17); EXPECT_EQ(m2.Minuto, 10); EXPECT_EQ(m2.Segundo, 0);
    EXPECT_DOUBLE_EQ(m2.Zona, -1);
    EXPECT_DOUBLE_EQ(m2.Zona2, -0.5);
    EXPECT_NEAR(m2.Latitud, 40.4, 1e-9);
    EXPECT_NEAR(m2.Longitud, -3.78333333, 1e-7);
    EXPECT_EQ(f2.Nombre, "archivado");
    EXPECT_EQ(f2.Lugar, "gabinete");
    EXPECT_EQ(f2.Anno, 2004); EXPECT_EQ(f2.Hora, 15); EXPECT_EQ(f2.Minuto, 48);
    EXPECT_NEAR(f2.Latitud, 40.45, 1e-5);
}

TEST_F(ConversionNatal, TextosDelRegistroALaFicha) {
    TRegistroNatal r;
    r.Nombre = "Luis";
    r.Fecha = "3/5/1948";
    r.Hora = "17:10";
    r.DifGMT = "-1:00";
    r.Lugar(1).Latitud = "40:24 N";
    r.Lugar(1).Longitud = "3:47 W";
    TFichaNatal f, m;
    RegistroNatalAFichas(r, f, m);
    EXPECT_DOUBLE_EQ(m.Latitud, 40.4);
    EXPECT_NEAR(m.Longitud, -3.78333, 1e-5);
    EXPECT_DOUBLE_EQ(m.Zona, -1);
    EXPECT_EQ(m.Anno, 1948);
    EXPECT_EQ(m.Hora, 17);
    // Texts that do not read leave those fields as they were.
    r.Fecha = "ayer";
    r.Hora = "a las tres";
    r.Lugar(1).Longitud = "3:47 O";
    m.Anno = 7; m.Hora = 9;
    RegistroNatalAFichas(r, f, m);
    EXPECT_EQ(m.Anno, 7);
    EXPECT_EQ(m.Hora, 9);
    EXPECT_NEAR(m.Longitud, -3.78333, 1e-5);
}

// Read into natal records and written back, a natal file is unchanged byte for byte.
TEST_F(ConversionNatal, ArchivoIdaYVueltaPorRegistros) {
    const std::string original = LeerTodo("cartas.dat");
    std::vector<TRegistroNatal> registros;
    for (const Leido& l : LeerTodos("")) {
        TRegistroNatal r;
        FichasARegistroNatal(l.principal, l.archivo, l.descripcion, r);
        registros.push_back(r);
    }
    ASSERT_EQ(registros.size(), kCartas.size());
    // The comment shown is the description alone: the line's seconds go to the time.
    EXPECT_EQ(registros[0].Comentario, ":P:V: escritor");
    EXPECT_EQ(registros[2].Comentario, ":E: terremoto R=5.7 K=15 ");
    EXPECT_NE(registros[0].Hora.find("30"), std::string::npos) << registros[0].Hora;
    AbrirFuenteParaReescribir();
    for (const TRegistroNatal& r : registros) {
        TFichaNatal f, m;
        RegistroNatalAFichas(r, f, m);
        EscribirLineaNatal(f, m, r.Comentario);
    }
    CerrarFuenteRegistros();
    EXPECT_EQ(LeerTodo("cartas.dat"), original);

    // Appending one record adds exactly its line.
    AnadirCartaArchivo(registros[1]);
    EXPECT_EQ(LeerTodo("cartas.dat"), original + kCartas[1] + "\r\n");
}

TEST_F(ConversionNatal, EnesimoRegistro) {
    TRegistroNatal r;
    r.Nombre = "jose";
    ASSERT_TRUE(BuscarEnesimoRegistro("cartas.dat", 2, r));
    EXPECT_EQ(r.Nombre, "José Ruiz"_cp);
    EXPECT_EQ(r.Fecha.find("1899"), r.Fecha.size() - 4);
    r.Nombre = "jose";
    ASSERT_TRUE(BuscarEnesimoRegistro("cartas.dat", 0, r));
    EXPECT_EQ(r.Nombre, "José Núñez"_cp);
    // The batch printing walks the whole file with an empty name.
    int n = 0;
    for (TRegistroNatal vacio; vacio.Nombre.clear(), BuscarEnesimoRegistro("cartas.dat", n + 1, vacio);) ++n;
    EXPECT_EQ(n, 4);
}

// A record that is not found is left as it was (no message in its name).
TEST_F(ConversionNatal, EnesimoRegistroQueNoEsta) {
    TRegistroNatal r;
    r.Nombre = "jose";
    r.Fecha = "9/9/1999";
    TRegistroNatal antes = r;
    EXPECT_FALSE(BuscarEnesimoRegistro("cartas.dat", 3, r));
    EXPECT_EQ(r.Nombre, antes.Nombre);
    EXPECT_EQ(r.Fecha, antes.Fecha);
    EXPECT_FALSE(BuscarEnesimoRegistro("otro.dat", 1, r));
    EXPECT_EQ(r.Nombre, antes.Nombre);
}

TEST_F(ConversionNatal, LecturaEnBloque) {
    int probados = 0;
    EnlacesNatales().BuscarCiclos = [&](TRegistroNatal& r) {
        ++probados;
        return r.Nombre != "Terremoto de Agadir";
    };
    std::vector<std::string> pasos;
    EnlacesNatales().IniciarEstadistica = [&] { pasos.push_back("inicio"); };
    EnlacesNatales().TerminarEstadistica = [&] { pasos.push_back("fin"); };
    EnlacesArchivoNatal& e = EnlacesNatales();
    e.MostrarProgreso = [&](const std::string& t, int p) { pasos.push_back(t + " " + std::to_string(p)); };
    e.OcultarProgreso = [&] { pasos.push_back("oculto"); };
    bool traza = false;
    e.FijarTrazaBusqueda = [&](EscritorTexto* t) {
        traza = t != nullptr;
        if (t) t->EscribirLinea("traza");
    };

    ArchivoFuenteRegistros = "cartas.dat";
    bool cargados = false;
    LeerCartasConProgreso("cartas.dat", "", cargados);
    EXPECT_TRUE(cargados);
    EXPECT_EQ(probados, 4);
    EXPECT_FALSE(traza);
    EXPECT_EQ(NombresEnLista(), (std::vector<std::string>{"José Núñez"_cp, "María Güell"_cp, "José Ruiz"_cp}));
    EXPECT_EQ(RegistroActual->Nombre, "José Ruiz"_cp);
    EXPECT_EQ(RegistroActual->Clave, "cartas.dat");
    EXPECT_EQ(RegistroActual->Comentario, ":P:V:");  // the seconds go to the time, not the comment
    // Records of a file are records of their own, not levels under each other
    // (the list window indents deeper levels).
    for (const TRegistroNatal* r = PrimerRegistro->Siguiente; r; r = r->Siguiente) EXPECT_EQ(r->Numero, 1) << r->Nombre;
    ASSERT_GE(pasos.size(), 4u);
    EXPECT_EQ(pasos.front(), "inicio");
    EXPECT_EQ(pasos[1], "Leyendo Archivo ... 0");
    EXPECT_EQ(pasos[2].rfind("Leyendo Archivo cartas.dat ... 0 ", 0), 0u);
    EXPECT_EQ(pasos[pasos.size() - 2], "oculto");
    EXPECT_EQ(pasos.back(), "fin");
    EXPECT_EQ(LeerTodo("zil.trc"), "traza\r\n");

    // One line per record read: day number, latitude, longitude, value text.
    std::string ts = LeerTodo("ts.zil");
    std::vector<std::string> lineas;
    for (std::size_t i = 0, j; (j = ts.find("\r\n", i)) != std::string::npos; i = j + 2) lineas.push_back(ts.substr(i, j - i));
    ASSERT_EQ(lineas.size(), 4u);
    double dia = TextosAFechaSimple("4/3/1950", "7:05:30", "-1:00", 0);
    char esperada[80];
    std::snprintf(esperada, sizeof esperada, "%13.5f%10.5f%11.5f 1", dia, 40.45, -3.7);
    EXPECT_EQ(lineas[0], esperada);
    EXPECT_EQ(lineas[2].substr(34), " 5.7 15");
}

// A file read a second time (or records typed before and archived) must not
// double the list: a save would then write every person twice.
TEST_F(ConversionNatal, LecturaEnBloqueNoRepiteLasFichasDeLaLista) {
    bool cargados = false;
    LeerCartasConProgreso("cartas.dat", "", cargados);
    ASSERT_EQ(NombresEnLista().size(), 4u);
    EXPECT_TRUE(servicios_.Registro.empty());

    // The same file again: nothing added, and the user is told why.
    LeerCartasConProgreso("cartas.dat", "", cargados);
    EXPECT_FALSE(cargados);
    EXPECT_EQ(NombresEnLista().size(), 4u);
    ASSERT_EQ(servicios_.Registro.size(), 1u);
    EXPECT_EQ(servicios_.Registro[0], "mensaje: 4 fichas de cartas.dat ya estaban en la lista y no se han repetido. "
                                      "No se ha añadido ninguna."_cp);
    // The statistics still see the whole file.
    const std::string ts = LeerTodo("ts.zil");
    EXPECT_EQ(std::count(ts.begin(), ts.end(), '\n'), 4);

    // A record typed by hand with the same birth, written its own way, counts
    // as present; one a minute or a hundredth of a degree apart does not.
    struct Caso {
        const char *hora, *latitud;
        std::size_t enLista;  // after the read
    } casos[] = {
        {"7:05:30", "40:27 N", 4},   // "7:05:30" and 40.45 N as the file has them
        {"7:06:31", "40:27 N", 5},   // a minute later: another birth
        {"7:05:30", "40:28 N", 5},   // a hundredth of a degree and more away
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hora + std::string(" ") + c.latitud);
        LiberarListaNatal();
        IniciarListaNatal();
        TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 1, "archivo");
        LimpiarRegistroNatal(*r);
        r->Nombre = kJoseNunez;
        r->Fecha = "4/3/1950";
        r->Hora = c.hora;
        r->DifGMT = "-1:00";
        r->Lugar(1).Lugar = "Logroño"_cp;
        r->Lugar(1).Latitud = c.latitud;
        r->Lugar(1).Longitud = "3:42 W";
        InsertarRegistroNatal(r);
        servicios_.Registro.clear();
        LeerCartasConProgreso("cartas.dat", "", cargados);
        EXPECT_TRUE(cargados);
        EXPECT_EQ(NombresEnLista().size(), c.enLista);
        EXPECT_EQ(servicios_.Registro.size(), c.enLista == 4 ? 1u : 0u);
        int joses = 0;
        for (const TRegistroNatal* p = PrimerRegistro; p; p = p->Siguiente) joses += p->Nombre == kJoseNunez;
        EXPECT_EQ(joses, c.enLista == 4 ? 1 : 2);
        // The record typed, asked about from outside the list, is found in it.
        TRegistroNatal suelto = *r;
        suelto.Anterior = suelto.Siguiente = nullptr;
        EXPECT_EQ(FichaIgualEnLista(suelto), r);
    }
}

TEST_F(ConversionNatal, LecturaEnBloqueConLaListaLlena) {
    while (NumRegistros < MaxRegistros - 2) {
        TRegistroNatal* r = NuevoRegistroNatal(RegistroActual, nullptr, 0, 1, 0, "x");
        InsertarRegistroNatal(r);
    }
    int probados = 0;
    EnlacesNatales().BuscarCiclos = [&](TRegistroNatal&) { return ++probados > 0; };
    bool cargados = false;
    LeerCartasConProgreso("cartas.dat", "", cargados);
    EXPECT_TRUE(cargados);
    EXPECT_EQ(probados, 4);  // reading goes on for the statistics
    EXPECT_EQ(NumRegistros, MaxRegistros);
    EXPECT_TRUE(ListaLlena);
    EXPECT_EQ(RegistroActual->Nombre, "María Güell"_cp);
}

TEST_F(ConversionNatal, LecturaEnBloqueDeUnaSerie) {
    bool cargados = false;
    LeerCartasConProgreso("cartas.dat", "<BUSCAR> 01-01-1990, 1, 10-01-1990", cargados);
    std::string ts = LeerTodo("ts.zil");
    EXPECT_EQ(std::count(ts.begin(), ts.end(), '\n'), 10);
    EXPECT_EQ(NombresEnLista().size(), 10u);
    EXPECT_EQ(RegistroActual->Nombre, "F 1990- 1-10");
    EXPECT_EQ(RegistroActual->Comentario, ":E:generado");
}

TEST_F(ConversionNatal, LecturaEnBloqueSinArchivo) {
    Escribir("ts.zil", "viejo\r\n");
    bool cargados = true;
    LeerCartasConProgreso("nada.dat", "", cargados);
    EXPECT_FALSE(cargados);
    EXPECT_EQ(LeerTodo("ts.zil"), "");
    EXPECT_FALSE(fs::exists("zil.trc"));
}

// The literal search: the text dialog, then one question per found record.
TEST_F(ConversionNatal, BusquedaLiteral) {
    struct Caso {
        const char* nombre;
        int texto;                   // answer to the text dialog
        std::vector<int> respuestas;  // answers per found record
        bool resultado;
        const char* elegido;          // name of the record afterwards
        bool mensaje;
        std::size_t anadidos;
    };
    const Caso casos[] = {
        {"acepta el primero", mrOk, {mrOk}, true, "José Núñez", false, 0},
        {"acepta el segundo", mrOk, {mrNo, mrOk}, true, "José Ruiz", false, 0},
        {"ninguno", mrOk, {mrNo, mrNo}, false, "buscado", true, 0},
        {"cancela al buscar", mrOk, {mrNo, mrCancel}, false, "buscado", false, 0},
        {"cancela el texto", mrCancel, {}, false, "buscado", false, 0},
        {"todos en la pregunta", mrOk, {mrNo, mrYes}, false, "buscado", false, 2},
        {"todos en el texto", mrYes, {}, false, "buscado", false, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LiberarListaNatal();
        IniciarListaNatal();
        servicios_.Registro.clear();
        std::deque<int> respuestas(c.respuestas.begin(), c.respuestas.end());
        std::vector<std::string> mostrados;
        EnlacesArchivoNatal& e = EnlacesNatales();
        e.BuscarPorTexto = [&](const std::string& archivo, const std::string& titulo, std::string& texto) {
            EXPECT_EQ(archivo, "cartas.dat");
            EXPECT_EQ(titulo, "Buscar por contenido literal");
            texto = "jose";
            return c.texto;
        };
        e.BuscarPorCondiciones = [&](const TRegistroNatal& r, const std::string&, const std::string& titulo) {
            EXPECT_EQ(titulo, "¿Es éste?"_cp);
            mostrados.push_back(r.Nombre);
            int x = respuestas.empty() ? mrNo : respuestas.front();
            if (!respuestas.empty()) respuestas.pop_front();
            return x;
        };
        std::vector<std::string> anotados;
        e.AnotarBusqueda = [&](const std::string& a, const std::string& t) { anotados = {a, t}; };

        TRegistroNatal* r = RegistroActual;
        r->Nombre = "buscado";
        bool cargados = false;
        EXPECT_EQ(BuscarContenidoLiteral("cartas.dat", *r, cargados), c.resultado);
        EXPECT_EQ(r->Nombre, Utf8A1252(c.elegido));
        EXPECT_EQ(cargados, c.anadidos > 0);
        EXPECT_EQ(NombresEnLista().size(), c.anadidos);
        EXPECT_EQ(servicios_.Registro.size(), c.mensaje ? 1u : 0u);
        if (c.mensaje) {
            EXPECT_EQ(servicios_.Registro[0], "mensaje: No se ha encontrado el dato para <jose>");
        }
        if (c.texto != mrCancel) {
            EXPECT_EQ(anotados, (std::vector<std::string>{"cartas.dat", "jose"}));
        }
        EXPECT_EQ(r->Anterior, nullptr);  // still the first record of the list
    }
}

TEST_F(ConversionNatal, BusquedaLiteralEnArchivoQueFalta) {
    CarpetaFuenteNatal = "datos/";
    EnlacesNatales().BuscarPorTexto = [](const std::string&, const std::string&, std::string& t) {
        t = "x";
        return int(mrOk);
    };
    bool cargados;
    EXPECT_FALSE(BuscarContenidoLiteral("falta.dat", *RegistroActual, cargados));
    ASSERT_EQ(servicios_.Registro.size(), 1u);
    EXPECT_EQ(servicios_.Registro[0], "mensaje: No se ha encontrado {datos/}falta.dat");
}

TEST_F(ConversionNatal, DialogoDeArchivoNatal) {
    Escribir("viejo.dat", "x");
    struct Caso { std::string respuesta; bool crear; bool aceptado; std::string nombre; bool existe; bool creado; };
    const Caso casos[] = {
        {"", true, false, "antes.dat", false, false},
        {"viejo.dat", true, true, "viejo.dat", true, true},
        {"nuevo", true, true, "nuevo.dat", false, true},
        {"otro.dat", false, true, "otro.dat", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        servicios_.RespuestasArchivo.push_back(c.respuesta);
        std::string nombre = "antes.dat";
        bool existe = true;
        EXPECT_EQ(ElegirArchivoNatal(nombre, c.crear, existe), c.aceptado);
        EXPECT_EQ(nombre, c.nombre);
        EXPECT_EQ(existe, c.existe);
        EXPECT_EQ(fs::exists(c.nombre), c.creado);
    }
    EXPECT_EQ(LeerTodo("nuevo.dat"), "");
    EXPECT_EQ(LeerTodo("viejo.dat"), "x");
    // The dialog opens on the given name, showing natal-data files.
    ASSERT_FALSE(servicios_.Registro.empty());
    EXPECT_EQ(servicios_.Registro[0], "abrir: Abrir|Archivos Natales (*.DAT)|*.dat|antes.dat");
}

TEST_F(ConversionNatal, CartaDeEvento) {
    TRegistroNatal* fuente = RegistroActual;
    fuente->Nombre = "Ana";
    fuente->Comentario = ":P:H:";
    fuente->Lugar(1).Lugar = "Madrid";
    TCarta c;
    c.Dia = TextosAFechaSimple("2/1/1990", "7:05:30", "0:00", 0);
    c.Latitud = -33.5;
    c.Longitud = 151.25;
    c.HusoHorario = -10;  // the record is written in universal time whatever the chart's zone
    ASSERT_TRUE(AgregarCartaEvento(fuente->Numero + 1, "Sol conj Luna", "", c, *fuente));
    TRegistroNatal* r = RegistroActual;
    ASSERT_NE(r, fuente);
    EXPECT_EQ(r->Anterior, fuente);
    EXPECT_EQ(RegistroRecordado, fuente);
    EXPECT_EQ(r->Nombre, "Ana Sol conj Luna");
    EXPECT_EQ(r->Fecha, "2/1/1990");
    int h, m, s;
    ASSERT_TRUE(LeerHora(r->Hora, h, m, s));
    EXPECT_EQ(h * 3600 + m * 60 + s, 7 * 3600 + 5 * 60 + 30);
    EXPECT_EQ(r->DifGMT, "0:00");
    EXPECT_EQ(r->Lugar(1).Latitud, "33:30:00 S");
    EXPECT_EQ(r->Lugar(1).Longitud, "151:15:00 E");
    EXPECT_EQ(r->Lugar(1).Lugar, "Madrid");
    EXPECT_EQ(r->Comentario, ":P:H:");
    EXPECT_EQ(r->Numero, 2);
    EXPECT_EQ(r->Clave, "");
    EXPECT_EQ(NumRegistros, 3);

    // Without a suffix the name stays; a long one is cut to 36 characters.
    ASSERT_TRUE(AgregarCartaEvento(3, std::string(50, 's'), "k", c, *fuente));
    EXPECT_EQ(RegistroActual->Nombre.size(), 36u);
    ASSERT_TRUE(AgregarCartaEvento(4, "", "k", c, *fuente));
    EXPECT_EQ(RegistroActual->Nombre, "Ana");

    while (NumRegistros < MaxRegistros) InsertarRegistroNatal(NuevoRegistroNatal(RegistroActual, nullptr, 0, 1, 0, "x"));
    EXPECT_FALSE(AgregarCartaEvento(5, "", "k", c, *fuente));
    EXPECT_EQ(NumRegistros, MaxRegistros);
}

// Without hooks of their own, the search and the batch read talk to the
// shared search dialog and progress window.
TEST_F(ConversionNatal, DialogoYProgresoCompartidos) {
    struct Busqueda : TVistaBusqueda {
        std::vector<std::string> registros;
        int PorTexto(const std::string&, const std::string& titulo) override {
            EXPECT_EQ(titulo, "Buscar por contenido literal");
            TextoBusqueda = "ruiz";
            return mrYes;
        }
        int PorCondiciones(const std::string& r, const std::string&, const std::string&) override {
            registros.push_back(r);
            return mrOk;
        }
    } busqueda;
    struct Progreso : TVistaProgreso {
        std::vector<std::string> llamadas;
        void Mostrar(const std::string& t) override { llamadas.push_back(t); }
        void Posicion(int p) override { llamadas.push_back(std::to_string(p)); }
        void Ocultar() override { llamadas.push_back("oculta"); }
    } progreso;
    VistaBusqueda = &busqueda;
    VistaProgreso = &progreso;
    bool cargados = false;
    EXPECT_FALSE(BuscarContenidoLiteral("cartas.dat", *RegistroActual, cargados));
    VistaBusqueda = nullptr;
    VistaProgreso = nullptr;
    EXPECT_TRUE(cargados);
    EXPECT_EQ(NombresEnLista(), std::vector<std::string>{"José Ruiz"_cp});
    ASSERT_GE(progreso.llamadas.size(), 5u);
    EXPECT_EQ(progreso.llamadas[0], "Leyendo Archivo ...");
    EXPECT_EQ(progreso.llamadas[1], "0");
    EXPECT_EQ(progreso.llamadas[2], "Leyendo Archivo cartas.dat ... 0");
    EXPECT_EQ(progreso.llamadas[3], "100");
    EXPECT_EQ(progreso.llamadas.back(), "oculta");
}
