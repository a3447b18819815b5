// Fixture of the sky-chart tests: the catalogue fixture's folder and state,
// plus a scripted settings sheet (each showing answered from a list, by
// key), the chart's module state, the point-selection list and the list
// editor put back after each test; small deep-sky, faint-star and star-model
// files.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "entorno_cielo.h"
#include "foundations/dispositivo.h"
#include "foundations/parametros.h"
#include "foundations/tablascompartidas.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "sky/cartacielo.h"

namespace pruebas_cielo {

// A line of fixed columns: each text starts at its column (from 1).
inline std::string LineaColumnas(const std::map<int, std::string>& campos) {
    std::string l;
    for (const auto& [columna, texto] : campos) {
        if (l.size() < static_cast<std::size_t>(columna - 1)) l.resize(static_cast<std::size_t>(columna - 1), ' ');
        l.replace(static_cast<std::size_t>(columna - 1), texto.size(), texto);
    }
    return l;
}

// A deep-sky line: position, kind, name, other name, sizes (arc minutes), magnitude.
inline std::string LineaCielo(const std::string& ar, const std::string& dec, const std::string& tipo,
                              const std::string& nombre, const std::string& otro, const std::string& tamanoA,
                              const std::string& tamanoB, const std::string& magnitud) {
    return LineaColumnas({{5, ar},
                          {17, dec},
                          {30, tipo},
                          {35, nombre},
                          {52, otro},
                          {78, "Ori"},
                          {86, tamanoA},
                          {93, tamanoB},
                          {103, magnitud},
                          {113, "99.0"}});
}

// Deep-sky objects of several kinds around Orion, with sizes; the Orion
// nebula M42 at its published position, RA 5h 35m 16.8s (83.82 degrees),
// Dec -5 deg 23' 24" (-5.39 degrees).
inline std::vector<std::string> LineasCieloProfundo() {
    return {
        "cabecera del listado",
        LineaCielo("05 35 16.8", "-05 23 24", "Nb", "M42", "Orion Nebula", "85", "60", "4.0"),
        LineaCielo("05 41 42", "-01 51 00", "Nb", "NGC 2024", "Flame Nebula", "30", "30", "10.0"),
        LineaCielo("05 40 59", "-02 27 30", "Drk", "B33", "Horsehead", "6", "4", "11.0"),
        LineaCielo("05 35 09", "-04 25 54", "C+N", "NGC 1981", "", "25", "25", "4.2"),
        LineaCielo("05 24 10", "-24 31 27", "Gb", "NGC 1904", "M79", "9.6", "9.6", "7.7"),
        LineaCielo("04 14 16", "-12 44 22", "PN", "NGC 1535", "Cleopatra", "0.8", "0.8", "9.6"),
        LineaCielo("05 05 30", "+00 00 00", "Gx", "NGC 1800", "", "2", "1", "12.0"),
        LineaCielo("04 48 30", "+10 56 00", "OCl", "NGC 1662", "", "20", "20", "6.4"),
    };
}

// Faint stars ("|"-separated) near the centre of atlas sheet 0 (RA 0, Dec
// -10) and in Orion.
inline std::vector<std::string> LineasEstrellasDebiles() {
    return {
        "TYC 1|*|00:02:00-10:30:00|7.9| K0|",
        "TYC 2|*|23:58:00-09:40:00|7.2| A0|",
        "TYC 3|*|00:05:00-11:10:00|8.4| G5|",
        "TYC 4|*|00:00:30-10:00:00|11.5| M0|",
        "TYC 5|*|05:30:00-04:00:00|7.5| B9|",
        "TYC 6|*|05:38:00-06:10:00|8.1| F2|",
    };
}

// Named stars of a small star model: labelled up to magnitude 8 by default.
inline std::vector<std::string> LineasModelo() {
    return {
        "*Ori 58;Betelgeuse;05:55:10.3;r07:24:25;M1|Ia;0.50;2061;<0,1,0.75>;;2000",
        "*Ori 19;Rigel;05:14:32.3;r-08:12:06;B8|Ia;0.12;1713;<212,1,1>;;2000",
        "*Ori 44;;05:35:26;r-05:54:36;O9|III;2.77;1;<0,1,1>;;2000",
        "*Eri 67;Cursa;05:07:51.0;r-05:05:11;A3|III;2.79;1666;<183,0.66,1>;;2000",
        "*Psc 1;Brillante;00:01:00;r00:30:00;A0|V;7.90;1;<0,1,1>;;2000",
        "*Psc 2;Apagada;00:03:00;r-00:40:00;A0|V;8.10;1;<0,1,1>;;2000",
    };
}

// One showing of the sheet: answers by key (a key missing keeps what the
// sheet shows), or cancel.
struct TRespuestaHoja {
    std::map<std::string, std::string> Respuestas;
    bool Cancelar = false;
};

class EntornoCartaCielo : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        ReiniciarEstadoCartaCielo();
        editor_ = GanchoEditorLista;
        lista_ = ListaSeleccionPuntos;
        cuenta_ = NumPuntosSeleccion;
        dispositivo_ = DispositivoActual;
        subarmonico_ = Subarmonico;
        GanchoEditorLista = [this] {
            vistas.push_back(EditorLista.Celdas);
            titulos.push_back(EditorLista.Titulo);
            if (guion.empty()) return static_cast<int>(mrCancel);
            TRespuestaHoja r = guion.front();
            guion.erase(guion.begin());
            if (r.Cancelar) return static_cast<int>(mrCancel);
            for (auto& fila : EditorLista.Celdas) {
                const auto k = r.Respuestas.find(Recortar(fila[0]));
                if (k != r.Respuestas.end()) fila[2] = k->second;
            }
            return static_cast<int>(mrOk);
        };
    }
    void TearDown() override {
        GanchoEditorLista = editor_;
        HojaParametros.reset();
        ListaSeleccionPuntos = lista_;
        NumPuntosSeleccion = cuenta_;
        DispositivoActual = dispositivo_;
        Subarmonico = subarmonico_;
        ReiniciarEstadoCartaCielo();
        EntornoCielo::TearDown();
    }

    // The value a showing of the sheet held for a key (nullopt: no row).
    static std::optional<std::string> Valor(const std::vector<std::vector<std::string>>& celdas,
                                            const std::string& clave) {
        for (const auto& fila : celdas)
            if (Recortar(fila[0]) == clave) return fila[2];
        return std::nullopt;
    }

    // A bitmap-like device of any size on the recording canvas, in colour.
    TDispositivo Dispositivo(LienzoGrabador& l, int ancho, int alto, int ppp = 96) {
        l = LienzoGrabador(ancho, alto, ppp);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, l, ancho, alto, ppp);
        d.ModoColor = 2;
        l.Limpiar();  // the white page the record was prepared with
        return d;
    }

    void EscribirCatalogos() {
        Escribir(ArchivoCieloProfundo, Lineas(LineasCieloProfundo()));
        Escribir(std::string(CarpetaEstrellasDebiles) + "/" + ArchivoEstrellasDebiles, Lineas(LineasEstrellasDebiles()));
        Escribir("StarsNew.mod", Lineas(LineasModelo()));
    }

    std::vector<TRespuestaHoja> guion;
    std::vector<std::vector<std::vector<std::string>>> vistas;
    std::vector<std::string> titulos;

private:
    std::function<int()> editor_;
    std::array<TCodigoPunto, MaxPuntosSeleccion + 1> lista_;
    int cuenta_ = 0;
    TDispositivo dispositivo_;
    double subarmonico_ = 1.0;
};

}  // namespace pruebas_cielo
