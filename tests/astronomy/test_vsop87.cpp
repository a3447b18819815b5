// The VSOP87 version D series: the loader, the evaluator with the published
// truncation rule, the positions built on it and their fallback.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/motor.h"
#include "astronomy/planetas.h"
#include "astronomy/vsop87.h"
#include "foundations/textoopciones.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "test_busquedas_entorno.h"

using namespace entorno_busquedas;

namespace {

// The series gives angles in radians, so tolerances are written as arc seconds times this factor:
// 0.042 * Segundo is about 2.04e-7 rad.
constexpr double Segundo = 3.14159265358979323846 / 180.0 / 3600.0;  // one arc second in radians

// The VSOP87D entries of the check file vsop87.chk of the VSOP87 distribution
// (Bretagnon & Francou, Bureau des Longitudes), as transcribed in
// Languages/JSON/pythonJSONTest.py of the public repository
// gmiller123456/vsop87-multilang: body, JD (TDB), L, B (rad), R (AU) and
// their rates per day.
struct Comprobacion {
    // Must match an entry of NombresCuerposVsop and also the start of a data file name, since
    // LetraDe looks it up and ArchivoCompleto appends "d.dat" to it.
    const char* cuerpo;
    // Same order as slots 1 to 6 of the evaluator's result. The rows below are filled by position,
    // so swapping two fields here would still compile and would compare the wrong quantities.
    double jd, L, B, R, dL, dB, dR;
};
// Ten dates for each of the eight bodies, one Julian century (36525 days) apart, from J2000 back
// to 2451545 - 9 * 36525 = 2122820. The values carry ten decimals, which is why the full series is
// held to 1e-9.
const Comprobacion Comprobaciones[] = {
    {"MERCURY", 2451545.0, 4.4293481036, -0.0527573409, 0.4664714751, 0.0479095093, -0.0053006055, 0.0003551593},
    {"MERCURY", 2415020.0, 3.4851161911, 0.0565906173, 0.4183426275, 0.0595923705, -0.0064746087, 0.0048383515},
    {"MERCURY", 2378495.0, 2.0737894888, 0.1168184804, 0.3233909533, 0.1007745969, 0.0035976980, 0.0040779555},
    {"MERCURY", 2341970.0, 0.1910149587, -0.0682441256, 0.3381563139, 0.0913397621, 0.0092720130, -0.0051301893},
    {"MERCURY", 2305445.0, 5.1836421820, -0.1170914848, 0.4326517759, 0.0563078443, -0.0019460816, -0.0041687376},
    {"MERCURY", 2268920.0, 4.2636517903, -0.0457048516, 0.4661523936, 0.0479439034, -0.0054474573, 0.0005305577},
    {"MERCURY", 2232395.0, 3.3115600862, 0.0639722347, 0.4152385205, 0.0605435516, -0.0063076525, 0.0049542248},
    {"MERCURY", 2195870.0, 1.8738888759, 0.1126774697, 0.3209366232, 0.1022284345, 0.0047707226, 0.0038043935},
    {"MERCURY", 2159345.0, 6.2819826060, -0.0768697084, 0.3414354250, 0.0897098220, 0.0085059878, -0.0052737850},
    {"MERCURY", 2122820.0, 5.0128397764, -0.1143275808, 0.4352063237, 0.0556152455, -0.0023509297, -0.0040232429},
    {"VENUS", 2451545.0, 3.1870221833, 0.0569782849, 0.7202129253, 0.0282472304, -0.0004582174, 0.0001057609},
    {"VENUS", 2415020.0, 5.9749622238, -0.0591260014, 0.7274719359, 0.0276932290, -0.0000981975, -0.0000738187},
    {"VENUS", 2378495.0, 2.5083656668, 0.0552309407, 0.7185473298, 0.0283727833, 0.0006052624, 0.0000357622},
    {"VENUS", 2341970.0, 5.3115708036, -0.0455979904, 0.7283407528, 0.0275882476, -0.0010411153, 0.0000066108},
    {"VENUS", 2305445.0, 1.8291359617, 0.0311394084, 0.7186375037, 0.0283070593, 0.0014252119, -0.0000505361},
    {"VENUS", 2268920.0, 4.6495448744, -0.0145437542, 0.7273363753, 0.0276128079, -0.0015850133, 0.0000879530},
    {"VENUS", 2232395.0, 1.1527504143, -0.0054100666, 0.7205428514, 0.0281308261, 0.0016585927, -0.0001198485},
    {"VENUS", 2195870.0, 3.9850309909, 0.0222342485, 0.7247441174, 0.0278186029, -0.0015253233, 0.0001384965},
    {"VENUS", 2159345.0, 0.4804699931, -0.0395505250, 0.7235430458, 0.0279409153, 0.0012274064, -0.0001442265},
    {"VENUS", 2122820.0, 3.3145399295, 0.0505016053, 0.7215819783, 0.0281206788, -0.0008621804, 0.0001373350},
    {"EARTH", 2451545.0, 1.7519238681, -0.0000039656, 0.9833276819, 0.0177924465, 0.0000001146, -0.0000073533},
    {"EARTH", 2415020.0, 1.7391225563, -0.0000005679, 0.9832689778, 0.0177986246, -0.0000007021, -0.0000063767},
    {"EARTH", 2378495.0, 1.7262638916, 0.0000002083, 0.9832274321, 0.0177977841, -0.0000002336, -0.0000080498},
    {"EARTH", 2341970.0, 1.7134419105, 0.0000025051, 0.9831498441, 0.0177946240, 0.0000005708, -0.0000047389},
    {"EARTH", 2305445.0, 1.7006065938, -0.0000016359, 0.9831254376, 0.0177887700, 0.0000004115, 0.0000033440},
    {"EARTH", 2268920.0, 1.6877624960, -0.0000020340, 0.9830816756, 0.0177901891, -0.0000004781, 0.0000136071},
    {"EARTH", 2232395.0, 1.6750110961, 0.0000037879, 0.9830754409, 0.0177958136, -0.0000005221, 0.0000242192},
    {"EARTH", 2195870.0, 1.6622048657, 0.0000015133, 0.9830942385, 0.0178015076, 0.0000002953, 0.0000271498},
    {"EARTH", 2159345.0, 1.6495143197, -0.0000013003, 0.9830440397, 0.0178071396, 0.0000006915, 0.0000275960},
    {"EARTH", 2122820.0, 1.6367193623, -0.0000031292, 0.9830331815, 0.0178036194, -0.0000001563, 0.0000273747},
    {"MARS", 2451545.0, 6.2735389983, -0.0247779824, 1.3912076925, 0.0109247619, 0.0002261122, 0.0005173281},
    {"MARS", 2415020.0, 4.9942005211, -0.0271965869, 1.4218777705, 0.0104598895, -0.0001821239, -0.0009706919},
    {"MARS", 2378495.0, 3.8711855478, 0.0034969939, 1.5615140011, 0.0086666187, -0.0002784034, -0.0012229676},
    {"MARS", 2341970.0, 2.9166648690, 0.0280268149, 1.6584697082, 0.0076889546, -0.0001236824, -0.0003706795},
    {"MARS", 2305445.0, 2.0058210394, 0.0300702181, 1.6371997207, 0.0078914116, 0.0000936274, 0.0007230990},
    {"MARS", 2268920.0, 1.0050966939, 0.0066676098, 1.5123622690, 0.0092394655, 0.0002924831, 0.0013005711},
    {"MARS", 2232395.0, 6.0979760762, -0.0266794243, 1.3925964529, 0.0109044950, 0.0001995751, 0.0005353359},
    {"MARS", 2195870.0, 4.8193924948, -0.0255031923, 1.4208707215, 0.0104742113, -0.0002087747, -0.0009489904},
    {"MARS", 2159345.0, 3.6939294875, 0.0065885509, 1.5593802008, 0.0086913497, -0.0002756376, -0.0012209924},
    {"MARS", 2122820.0, 2.7367104344, 0.0295522719, 1.6571002307, 0.0077025917, -0.0001021869, -0.0003860080},
    {"JUPITER", 2451545.0, 0.6334614186, -0.0205001039, 4.9653813154, 0.0015914696, 0.0000157673, 0.0001304080},
    {"JUPITER", 2415020.0, 4.0927527024, 0.0161446618, 5.3850276671, 0.0013527902, -0.0000218840, -0.0002468357},
    {"JUPITER", 2378495.0, 1.5255696771, -0.0043606936, 5.1318457604, 0.0014891769, 0.0000335365, 0.0003513970},
    {"JUPITER", 2341970.0, 4.8888943125, -0.0011098085, 5.1888133656, 0.0014564559, -0.0000335011, -0.0003701137},
    {"JUPITER", 2305445.0, 2.3348832684, 0.0140523907, 5.3439455032, 0.0013734853, 0.0000252124, 0.0002899715},
    {"JUPITER", 2268920.0, 5.7527666852, -0.0188346311, 5.0018007395, 0.0015680371, -0.0000212635, -0.0002114848},
    {"JUPITER", 2232395.0, 3.0889515350, 0.0231157947, 5.4491570191, 0.0013213990, 0.0000039589, 0.0000468252},
    {"JUPITER", 2195870.0, 0.3776503430, -0.0222448936, 4.9715071036, 0.0015874932, 0.0000116588, 0.0001158213},
    {"JUPITER", 2159345.0, 3.8455069137, 0.0185554473, 5.3896206945, 0.0013506892, -0.0000195538, -0.0002148837},
    {"JUPITER", 2122820.0, 1.2695066546, -0.0075335740, 5.1193587362, 0.0014965116, 0.0000335173, 0.0003415381},
    {"SATURN", 2451545.0, 0.7980038761, -0.0401984149, 9.1838483715, 0.0006315388, 0.0000102810, -0.0002152910},
    {"SATURN", 2415020.0, 4.6512836347, 0.0192701409, 10.0668531997, 0.0005251308, -0.0000204421, 0.0000314346},
    {"SATURN", 2378495.0, 2.1956677359, 0.0104156566, 9.1043068639, 0.0006415768, 0.0000271252, 0.0001888842},
    {"SATURN", 2341970.0, 5.8113963637, -0.0291472787, 9.7629994924, 0.0005584480, -0.0000181139, -0.0002760239},
    {"SATURN", 2305445.0, 3.5217555199, 0.0437035058, 9.7571035629, 0.0005594038, -0.0000006983, 0.0002970345},
    {"SATURN", 2268920.0, 0.8594235308, -0.0379350088, 9.0669212839, 0.0006470969, 0.0000141612, -0.0001756487},
    {"SATURN", 2232395.0, 4.6913199264, 0.0146771898, 10.1065692994, 0.0005201683, -0.0000214885, -0.0000400552},
    {"SATURN", 2195870.0, 2.2948875823, 0.0178533697, 9.1857599537, 0.0006290832, 0.0000251980, 0.0002663743},
    {"SATURN", 2159345.0, 5.8660241564, -0.0333866503, 9.5927173940, 0.0005771902, -0.0000164313, -0.0003120077},
    {"SATURN", 2122820.0, 3.5570108069, 0.0435371139, 9.8669939498, 0.0005458233, -0.0000033630, 0.0002502429},
    {"URANUS", 2451545.0, 5.5225485803, -0.0119527838, 19.9240482667, 0.0001905185, -0.0000011886, 0.0000977914},
    {"URANUS", 2415020.0, 4.3397761173, 0.0011570307, 18.9927163620, 0.0002099770, -0.0000028204, 0.0001832534},
    {"URANUS", 2378495.0, 3.0388348558, 0.0132392955, 18.2991154397, 0.0002257402, -0.0000005801, 0.0000296138},
    {"URANUS", 2341970.0, 1.7242204720, 0.0059836565, 18.7966208854, 0.0002133550, 0.0000025663, -0.0001670846},
    {"URANUS", 2305445.0, 0.5223325214, -0.0089983885, 19.7819882707, 0.0001929802, 0.0000019325, -0.0001352303},
    {"URANUS", 2268920.0, 5.6817615582, -0.0129257254, 20.0300462993, 0.0001888747, -0.0000006990, 0.0000528369},
    {"URANUS", 2232395.0, 4.5254482963, -0.0019303340, 19.2694311058, 0.0002036904, -0.0000027058, 0.0001837904},
    {"URANUS", 2195870.0, 3.2557221720, 0.0120919639, 18.3948228639, 0.0002229616, -0.0000013148, 0.0000816221},
    {"URANUS", 2159345.0, 1.9333853935, 0.0088045918, 18.5841501334, 0.0002185738, 0.0000022193, -0.0001379361},
    {"URANUS", 2122820.0, 0.7007226224, -0.0065610611, 19.5612078271, 0.0001978055, 0.0000023223, -0.0001607791},
    {"NEPTUNE", 2451545.0, 5.3045629252, 0.0042236789, 30.1205328392, 0.0001046473, -0.0000031841, -0.0000351213},
    {"NEPTUNE", 2415020.0, 1.4956195225, -0.0219610030, 29.8710345051, 0.0001061710, 0.0000023201, 0.0000148205},
    {"NEPTUNE", 2378495.0, 3.9290537977, 0.0310692112, 30.3209192288, 0.0001031840, -0.0000003128, 0.0000052319},
    {"NEPTUNE", 2341970.0, 0.0815199679, -0.0260752533, 29.8685860491, 0.0001065815, -0.0000018460, -0.0000089715},
    {"NEPTUNE", 2305445.0, 2.5537079778, 0.0102374010, 30.1360158724, 0.0001048359, 0.0000031071, 0.0000264309},
    {"NEPTUNE", 2268920.0, 4.9678695785, 0.0116907777, 30.1785350169, 0.0001044173, -0.0000030582, -0.0000303637},
    {"NEPTUNE", 2232395.0, 1.1523661584, -0.0273547725, 29.8326055236, 0.0001065954, 0.0000017305, 0.0000063316},
    {"NEPTUNE", 2195870.0, 3.5930943433, 0.0316878975, 30.3109114960, 0.0001032055, 0.0000004694, 0.0000068902},
    {"NEPTUNE", 2159345.0, 6.0203596580, -0.0215169842, 29.9065506848, 0.0001061056, -0.0000025258, -0.0000157107},
    {"NEPTUNE", 2122820.0, 2.2124988267, 0.0027498093, 30.0653693610, 0.0001051888, 0.0000033730, 0.0000314401},
};

// "EARTH" becomes the path of EARTHd.dat. The body's name has to stay in the file name, because
// EvaluarVsopArchivo works out from it which body to expect; CodigosDeError relies on that.
std::string ArchivoCompleto(const std::string& cuerpo) { return RutaA1252(DatosVsop(cuerpo + "d.dat")); }

// Names and letters are parallel arrays, so the position of the name is also the position of its
// letter.
char LetraDe(const std::string& cuerpo) {
    for (int k = 0; k < 8; ++k)
        if (cuerpo == NombresCuerposVsop[k]) return LetrasCuerposVsop[k];
    return '?';
}

// Signed difference of two angles, brought into -pi to pi so that values on either side of the 0 /
// 2 pi seam compare as close. For a = 0.01 and b = 6.28, fmod leaves -6.27, which is below -pi,
// and adding 2 pi gives about 0.013.
double DiferenciaRadianes(double a, double b) {
    // fmod keeps the sign of its first argument, so d lies strictly between -2 pi and 2 pi and a
    // single correction on either side is enough.
    double d = std::fmod(a - b, 2 * M_PI);
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    return d;
}

std::vector<std::string> Lineas(const fs::path& ruta) {
    std::string contenido;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A failed read marks the test as failed and the function still returns whatever lines it has.
    EXPECT_TRUE(LeerArchivo(ruta, contenido)) << ruta;
    return DividirLineas(contenido);
}

// Binary mode keeps "\n" as one byte on every platform. The stream closes on return, so the
// evaluator can read the complete file straight afterwards.
void Escribir(const fs::path& ruta, const std::vector<std::string>& lineas) {
    std::ofstream f(ruta, std::ios::binary);
    for (const std::string& l : lineas) f << l << "\n";
}

// Adds nothing to the shared fixture except its own suite name. The tests take from it the folder
// carpeta_, where they place vsop.olq and the altered series. The loaded table, the term counts
// and the options are globals, so the order of loading, evaluating and releasing matters within
// each test.
class Vsop87 : public EntornoBusquedas {};

}  // namespace

// Precision 0 turns truncation off, so the complete files are summed to their last term and every
// row of the table, rates included, must come back.
TEST_F(Vsop87, SeriesCompletasReproducenLosValoresDeComprobacion) {
    for (const Comprobacion& c : Comprobaciones) {
        std::array<double, 7> r;
        // Given a value beforehand so that the check below does not read an indeterminate one if
        // the call leaves it untouched.
        int error = -1;
        EvaluarVsopArchivo(ArchivoCompleto(c.cuerpo), r, error, 0.0, c.jd);
        // A failure here ends the whole test, since the numbers mean nothing without a good code.
        // The comparisons below use EXPECT, so one bad value does not hide the others.
        ASSERT_EQ(error, VsopBien) << c.cuerpo;
        // Longitude wraps, so it goes through DiferenciaRadianes. Mercury at 2159345.0 has L =
        // 6.28198, just short of 2 pi, where a plain subtraction could be off by a full turn.
        EXPECT_NEAR(DiferenciaRadianes(r[1], c.L), 0.0, 1e-9) << c.cuerpo << " " << c.jd;
        EXPECT_NEAR(r[2], c.B, 1e-9) << c.cuerpo << " " << c.jd;
        EXPECT_NEAR(r[3], c.R, 1e-9) << c.cuerpo << " " << c.jd;
        EXPECT_NEAR(r[4], c.dL, 1e-9) << c.cuerpo << " " << c.jd;
        EXPECT_NEAR(r[5], c.dB, 1e-9) << c.cuerpo << " " << c.jd;
        EXPECT_NEAR(r[6], c.dR, 1e-9) << c.cuerpo << " " << c.jd;
        // The wrapped comparison above would also accept a longitude that is a whole turn off, so
        // the range from 0 up to but not including 2 pi is checked separately.
        EXPECT_GE(r[1], 0.0);
        EXPECT_LT(r[1], 2 * M_PI);
    }
}

// The shipped truncation, summed whole, against the check values: at most
// 0.042" in L, 0.025" in B and 3.2e-6 AU in R over the years 1100-2000.
TEST_F(Vsop87, SerieTruncadaDentroDeSuPrecisionDeclarada) {
    // Puts the truncated series in place as vsop.olq. EvaluarVsop reads that table, whereas
    // EvaluarVsopArchivo takes a file by name, so this has to come first.
    PonerSerieTruncada();
    for (const Comprobacion& c : Comprobaciones) {
        std::array<double, 7> r;
        int error = -1;
        // The body is passed as a one-letter string here. Precision 0 means that the table adds no
        // truncation of its own, and what is measured is just the loss from the terms left out of
        // it.
        EvaluarVsop(std::string(1, LetraDe(c.cuerpo)), r, error, 0.0, c.jd);
        ASSERT_EQ(error, VsopBien) << c.cuerpo;
        EXPECT_LE(std::fabs(DiferenciaRadianes(r[1], c.L)), 0.042 * Segundo) << c.cuerpo << " " << c.jd;
        EXPECT_LE(std::fabs(r[2] - c.B), 0.025 * Segundo) << c.cuerpo << " " << c.jd;
        EXPECT_LE(std::fabs(r[3] - c.R), 3.2e-6) << c.cuerpo << " " << c.jd;
    }
}

// Against the full series in 1800-2200 the stated bounds are 0.068" in L,
// 0.043" in B and 4.5e-6 AU in R (200 random dates); a few more hundredths
// of margin for these other dates.
TEST_F(Vsop87, SerieTruncadaFrenteALaCompletaEnTornoAlPresente) {
    PonerSerieTruncada();
    for (int k = 0; k < 8; ++k) {
        const std::string cuerpo = NombresCuerposVsop[k];
        // Covers the 146097 days from 1800 to 2200 in steps of about 50 years. Each body starts
        // 1234.5 days after the one before, so the bodies are sampled on different dates: nine for
        // the first, eight for each of the others.
        for (double jd = 2378496.5 + 1234.5 * k; jd < 2524593.5; jd += 18262.0) {
            std::array<double, 7> t, c;
            int et = -1, ec = -1;
            EvaluarVsop(std::string(1, LetrasCuerposVsop[k]), t, et, 0.0, jd);
            EvaluarVsopArchivo(ArchivoCompleto(cuerpo), c, ec, 0.0, jd);
            ASSERT_EQ(et, VsopBien);
            ASSERT_EQ(ec, VsopBien);
            EXPECT_LE(std::fabs(DiferenciaRadianes(t[1], c[1])), 0.075 * Segundo) << cuerpo << " " << jd;
            EXPECT_LE(std::fabs(t[2] - c[2]), 0.05 * Segundo) << cuerpo << " " << jd;
            EXPECT_LE(std::fabs(t[3] - c[3]), 5e-6) << cuerpo << " " << jd;
        }
    }
}

// vsop.olq keeps every term that the published rule keeps within a Julian
// millennium of J2000 at 5.263e-7 rad or coarser: there the table and the
// full files must give the same sums from the same terms.
TEST_F(Vsop87, ReglaPublicadaIgualEnTablaYArchivoCompleto) {
    PonerSerieTruncada();
    // The first and last dates lie exactly 365250 days from J2000, at the very edge of the span
    // for which the table keeps the needed terms.
    const double fechas[] = {2451545.0 - 365250.0, 2378495.0, 2460310.5, 2451545.0 + 365250.0};
    for (int k = 0; k < 8; ++k) {
        for (double jd : fechas) {
            // 5.3e-7 is just coarser than the 5.263e-7 limit, the hardest case the table has to
            // meet; 2.9e-4 rad is about one arc minute and cuts the blocks much earlier.
            for (double precision : {5.3e-7, 2.9e-4}) {
                std::array<double, 7> t, c;
                int et = -1, ec = -1;
                EvaluarVsop(std::string(1, LetrasCuerposVsop[k]), t, et, precision, jd);
                std::int32_t usadosTabla[3][6];
                // TerminosUsadosVsop is a global that each evaluation overwrites, so the table's
                // counts must be saved before the full file is evaluated. The local array needs
                // the same element type and shape as the global for this raw copy to hold.
                std::memcpy(usadosTabla, TerminosUsadosVsop, sizeof usadosTabla);
                EvaluarVsopArchivo(ArchivoCompleto(NombresCuerposVsop[k]), c, ec, precision, jd);
                ASSERT_EQ(et, VsopBien);
                ASSERT_EQ(ec, VsopBien);
                // The tolerance grows with the value: about 3.1e-14 for Neptune's 30 AU, yet still
                // 1e-15 for the Earth's latitude near zero, where a purely relative one would be
                // far too strict.
                for (int i = 1; i <= 6; ++i)
                    EXPECT_NEAR(t[i], c[i], 1e-15 * (1 + std::fabs(c[i]))) << NombresCuerposVsop[k] << " " << jd;
                // Equal sums alone could hide a different choice of tiny terms, so the number of
                // terms used is compared for each coordinate v and each power a of time.
                for (int v = 0; v < 3; ++v)
                    for (int a = 0; a < 6; ++a)
                        EXPECT_EQ(usadosTabla[v][a], TerminosUsadosVsop[v][a]) << NombresCuerposVsop[k] << v << a;
            }
        }
    }
}

TEST_F(Vsop87, PrecisionCeroSumaCadaTerminoDelIndice) {
    PonerSerieTruncada();
    std::array<double, 7> r;
    int error = -1;
    EvaluarVsop("t", r, error, 0.0, 2460310.5);
    ASSERT_EQ(error, VsopBien);
    // The index is filled when the table is loaded, which the evaluation above has brought about.
    // Entry 2 is the Earth, the same body as letter "t".
    const TIndiceVsop& tierra = TablaVsop.Indice[2];
    int total = 0;
    for (int v = 0; v < 3; ++v)
        for (int a = 0; a < 6; ++a) {
            // With precision 0 nothing may be cut, so the terms used in a block must equal the
            // terms the index lists for it, zero for the block the Earth lacks.
            EXPECT_EQ(TerminosUsadosVsop[v][a], tierra.Terminos[v][a]) << v << a;
            total += tierra.Terminos[v][a];
        }
    // The Earth's run of vsop.olq: 593 lines, 17 of them headers (it has no
    // B t^5 block).
    EXPECT_EQ(tierra.UltimoTermino - tierra.PrimeraCabecera + 1, 593);
    // Three coordinates by six powers make 18 possible blocks; one is absent, leaving 17 headers
    // and 593 - 17 = 576 term lines.
    EXPECT_EQ(total, 593 - 17);
    // A coarser precision stops blocks early.
    EvaluarVsop("t", r, error, 1e-5, 2460310.5);
    EXPECT_LT(TerminosUsadosVsop[0][0], tierra.Terminos[0][0]);
    // A count of zero would also pass the line above, so this makes sure the block was shortened
    // and not skipped.
    EXPECT_GT(TerminosUsadosVsop[0][0], 0);
}

// A series file longer than 8930 lines is read to its end: the Earth placed
// after the whole of Mercury (9287 lines in all) sums as in its own file.
TEST_F(Vsop87, ArchivoLargoSeLeeEntero) {
    std::vector<std::string> lineas = Lineas(DatosVsop("MERCURYd.dat"));
    for (const std::string& l : Lineas(DatosVsop("EARTHd.dat"))) lineas.push_back(l);
    // Guards the premise: with data files short enough to stay within 8930 lines, the rest of the
    // test would pass without exercising a long file.
    ASSERT_GT(lineas.size(), 8930u);
    Escribir(carpeta_.Ruta() / "vsop.olq", lineas);
    // Loads the table explicitly, so that the number of lines held in memory can be checked before
    // any series is evaluated.
    ASSERT_TRUE(CargarVsop());
    EXPECT_EQ(TablaVsop.Lineas.size(), lineas.size());
    std::array<double, 7> t, c;
    int et = -1, ec = -1;
    EvaluarVsop("t", t, et, 0.0, 2433282.5);
    EvaluarVsopArchivo(ArchivoCompleto("EARTH"), c, ec, 0.0, 2433282.5);
    ASSERT_EQ(et, VsopBien);
    // The same terms are summed on both sides, so the results must agree to within a few units in
    // the last place, not just to a physical tolerance.
    for (int i = 1; i <= 6; ++i) EXPECT_DOUBLE_EQ(t[i], c[i]) << i;
}

TEST_F(Vsop87, CodigosDeError) {
    // Headers of version A (digit 1) instead of D.
    std::vector<std::string> otraVersion = Lineas(DatosVsop("EARTHd.dat"));
    // The version digit sits at index 17 of a header line. Term lines are left alone, so the
    // version is all that differs from a valid Earth file.
    for (std::string& l : otraVersion)
        if (l.find("VSOP") != std::string::npos) l[17] = '1';
    Escribir(carpeta_.Ruta() / "EARTH_A.dat", otraVersion);
    // The Earth's series under Mars's name.
    fs::copy_file(DatosVsop("EARTHd.dat"), carpeta_.Ruta() / "MARSd.dat");
    // A name naming no body.
    fs::copy_file(DatosVsop("EARTHd.dat"), carpeta_.Ruta() / "serie.dat");

    struct Caso {
        std::string archivo;
        double precision;
        int error;
    };
    // The bare names resolve against the working folder, where the copies were just written.
    // EARTH_A.dat still names the Earth, so its version is what gets rejected. The last three rows
    // use a good file and vary the precision: 0.01 is accepted, while 0.02 and a negative value
    // are refused.
    const Caso casos[] = {
        {"EARTH_A.dat", 0.0, VsopOtraVersion},
        {"MARSd.dat", 0.0, VsopOtroCuerpo},
        {"serie.dat", 0.0, VsopSinDatos},
        {ArchivoCompleto("EARTH"), 0.02, VsopSinDatos},
        {ArchivoCompleto("EARTH"), -1e-9, VsopSinDatos},
        {ArchivoCompleto("EARTH"), 0.01, VsopBien},
    };
    for (const Caso& c : casos) {
        std::array<double, 7> r;
        // Filled with a nonzero value so that the zeros checked below must have been written by
        // the failing call and cannot be leftovers.
        r.fill(9.0);
        int error = -1;
        EvaluarVsopArchivo(c.archivo, r, error, c.precision, 2451545.0);
        EXPECT_EQ(error, c.error) << c.archivo << " " << c.precision;
        if (c.error != VsopBien) {
            for (int i = 1; i <= 6; ++i) EXPECT_EQ(r[i], 0.0) << c.archivo << " " << i;
        }
    }
    std::array<double, 7> r;
    int error;
    // Here a missing file raises an exception instead of setting a code. The name begins with a
    // body's name, so the absent file is what is being tested and not an unknown body.
    EXPECT_THROW(EvaluarVsopArchivo("NEPTUNE_no_existe.dat", r, error, 0.0, 2451545.0), std::runtime_error);
}

// Covers how the shared table fails: no file at all, a letter it does not hold, and a wrong
// version in one body's run. Unlike a missing file given by name, a missing vsop.olq is reported
// through the code and does not throw.
TEST_F(Vsop87, TablaDeOtraVersionOSinArchivo) {
    std::array<double, 7> r;
    int error = -1;
    double lon, lat, dist;
    // No file: the evaluation fails, and is tried again once the file is there.
    EvaluarVsop("m", r, error, 0.0, 2451545.0);
    EXPECT_EQ(error, VsopSinDatos);
    EXPECT_FALSE(PosicionVsop('m', lon, lat, r, dist, 0.0, 36525.0));
    PonerSerieTruncada();
    EXPECT_TRUE(PosicionVsop('m', lon, lat, r, dist, 0.0, 36525.0));
    // A letter outside "hvtmjsunet".
    EXPECT_FALSE(PosicionVsop('l', lon, lat, r, dist, 0.0, 36525.0));
    EvaluarVsop("x", r, error, 0.0, 2451545.0);
    EXPECT_EQ(error, VsopSinDatos);
    // A table whose Mars run starts with a version-B header.
    LiberarVsop();
    // The table in memory was released first; otherwise the evaluations below could go on using it
    // and the altered file would not be read.
    std::vector<std::string> lineas = Lineas(SerieTruncada());
    for (std::string& l : lineas)
        if (l.find("VSOP") != std::string::npos && l.find("MARS") != std::string::npos) {
            // Changing the first Mars header is enough to have that body refused, and the loop
            // stops there so that every other header stays valid.
            l[17] = '2';
            break;
        }
    Escribir(carpeta_.Ruta() / "vsop.olq", lineas);
    EvaluarVsop("m", r, error, 0.0, 2451545.0);
    EXPECT_EQ(error, VsopOtraVersion);
    EXPECT_EQ(r[1], 0.0);
    // The version error belongs to one body: Jupiter still evaluates from the same table, right
    // after Mars was refused.
    EvaluarVsop("j", r, error, 0.0, 2451545.0);
    EXPECT_EQ(error, VsopBien);
}

TEST_F(Vsop87, SolEsLaTierraVistaDesdeElla) {
    PonerSerieTruncada();
    // Values the call is not expected to produce, so the checks further down prove that
    // PosicionVsop sets both globals itself.
    DistanciaGeocentrica = 7.0;
    TiempoLuzPlaneta = 7.0;
    double ls, bs, rs, lt, bt, rt;
    std::array<double, 7> s, t;
    ASSERT_TRUE(PosicionVsop('e', ls, bs, s, rs, 0.0, 45000.25));
    ASSERT_TRUE(PosicionVsop('t', lt, bt, t, rt, 0.0, 45000.25));
    // The Sun seen from the Earth is the Earth's heliocentric direction reversed. Normalizing
    // makes the check independent of which longitude is larger: 10 and 190 differ by -180, which
    // becomes 180.
    EXPECT_NEAR(NormalizarGrados(ls - lt), 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(bs, -bt);
    EXPECT_DOUBLE_EQ(rs, rt);
    // Slot 5 is the latitude's rate, which must change sign together with the latitude.
    EXPECT_DOUBLE_EQ(s[5], -t[5]);
    // PosicionVsop returns the distance in kilometres, while slot 3 of the result stays in
    // astronomical units.
    EXPECT_NEAR(rs / UnidadAstronomicaKm, t[3], 1e-15);
    EXPECT_EQ(DistanciaGeocentrica, 1.0);
    EXPECT_EQ(TiempoLuzPlaneta, 0.005694444444444445);
    // Day number + 2415384.5 is the Julian date: day 36160.5 is J2000.
    std::array<double, 7> r;
    int error;
    EvaluarVsop("t", r, error, 0.0, 2451545.0);
    double l2000, b2000, d2000;
    ASSERT_TRUE(PosicionVsop('t', l2000, b2000, t, d2000, 0.0, 36160.5));
    // PosicionVsop returns degrees and the evaluator radians. Agreement here ties the two time
    // scales together: 36160.5 + 2415384.5 = 2451545.0.
    EXPECT_NEAR(GradosARadianes(l2000), r[1], 1e-12);
}

TEST_F(Vsop87, PosicionesTruncadaYCompletaConSuRecurso) {
    // Expected value taken straight from the series. PosicionVsop takes its precision in arc
    // seconds, unlike EvaluarVsop, which takes radians.
    auto tablaHelio = [&](char letra, double segundos, double dia, double& lat, double& dist) {
        std::array<double, 7> r;
        double lon;
        EXPECT_TRUE(PosicionVsop(letra, lon, lat, r, dist, segundos, dia));
        return lon;
    };
    // Expected value from the chart theory. The date must be fixed on the ephemeris before the
    // position is asked for, because the position call itself carries no date.
    auto teoria = [&](char letra, double dia, double& lat, double& dist) {
        EfemeridesAuxiliar->FijarFecha(dia);
        return PosicionDeTexto(*EfemeridesAuxiliar, std::string(1, letra), lat, dist);
    };
    const double dia = Dia(2024, 3, 1, 6);
    double lat, dist, lat2, dist2;

    // Geocentric options: the chart theory, series or not.
    PonerSerieTruncada();
    // Exact equality is intended: both sides should come from the same computation, so any
    // difference would mean another source was used. Each side writes its own latitude and
    // distance, so the order in which they are evaluated does not matter.
    EXPECT_EQ(PosicionVsopTruncada('m', lat, dist, dia), teoria('m', dia, lat2, dist2));
    EXPECT_EQ(lat, lat2);
    EXPECT_EQ(dist, dist2);

    // Heliocentric options: the series at 60" or at full precision.
    OpcionesCarta.Helio = 1;
    EXPECT_EQ(PosicionVsopTruncada('m', lat, dist, dia), tablaHelio('m', 60.0, dia, lat2, dist2));
    EXPECT_EQ(dist, dist2);
    EXPECT_EQ(PosicionVsopCompleta('m', lat, dist, dia), tablaHelio('m', 0.0, dia, lat2, dist2));
    // The flag chooses the precision: true gives the full series, false the 60" one.
    EXPECT_EQ(PosicionVsopSegun(true, 'j', lat, dist, dia), tablaHelio('j', 0.0, dia, lat2, dist2));
    EXPECT_EQ(PosicionVsopSegun(false, 'j', lat, dist, dia), tablaHelio('j', 60.0, dia, lat2, dist2));
    // The Moon is not in the series: chart theory.
    EXPECT_EQ(PosicionVsopCompleta('l', lat, dist, dia), teoria('l', dia, lat2, dist2));
    // The series agrees with the chart theory's heliocentric Mars to a few
    // hundredths of a degree.
    const double serie = PosicionVsopCompleta('m', lat, dist, dia);
    // The series value was taken before this point. Both steps are needed: removing the file alone
    // would leave the loaded table in memory, and releasing alone would let it be loaded again.
    LiberarVsop();
    fs::remove(carpeta_.Ruta() / "vsop.olq");
    // Without the file: the chart theory, heliocentric.
    const double recurso = PosicionVsopCompleta('m', lat, dist, dia);
    EXPECT_EQ(recurso, teoria('m', dia, lat2, dist2));
    // The two sources are different theories, so a tolerance of 0.05 degrees replaces equality, on
    // a difference that wraps at 180.
    EXPECT_NEAR(DiferenciaAngular180(serie - recurso), 0.0, 0.05);
}

// The accuracy report's copy: the header and term lines a truncated reading
// sums, which load back as a series giving the same values.
TEST_F(Vsop87, CopiaDeLineasLeidasAVsopAux) {
    // An option text left over with "VSOP" in it would make the copies accumulate, so it is
    // emptied before the first reading.
    VaciarParametros();
    CopiarVsopAux = true;
    std::array<double, 7> c, t;
    int error = -1;
    EvaluarVsopArchivo(ArchivoCompleto("VENUS"), c, error, 1e-6, 2440000.5);
    ASSERT_EQ(error, VsopBien);
    std::vector<std::string> copia = Lineas(carpeta_.Ruta() / "vsop.aux");
    int terminos = 0;
    // Each term used should have produced one line in the copy, so these counts plus the headers
    // must add up to its length.
    for (int v = 0; v < 3; ++v)
        for (int a = 0; a < 6; ++a) terminos += TerminosUsadosVsop[v][a];
    int cabeceras = 0;
    for (const std::string& l : copia) cabeceras += l.find("VSOP") != std::string::npos;
    EXPECT_EQ(static_cast<int>(copia.size()), terminos + cabeceras);
    // Venus has all 18 blocks, three coordinates by six powers, and a header is copied for each of
    // them however few of its terms are used.
    EXPECT_EQ(cabeceras, 18);
    // Precision 0 copies nothing: the file stays as it was.
    EvaluarVsopArchivo(ArchivoCompleto("VENUS"), c, error, 0.0, 2440000.5);
    EXPECT_EQ(Lineas(carpeta_.Ruta() / "vsop.aux").size(), copia.size());
    // A second reading rewrites, unless the option text holds "VSOP".
    EvaluarVsopArchivo(ArchivoCompleto("VENUS"), c, error, 1e-6, 2440000.5);
    EXPECT_EQ(Lineas(carpeta_.Ruta() / "vsop.aux").size(), copia.size());
    AnadirLineaParametro("1", "VSOP");
    // Now the copy is appended, so the file doubles. This call also leaves in c the values at
    // precision 1e-6, which the final comparison needs after the precision 0 reading overwrote
    // them.
    EvaluarVsopArchivo(ArchivoCompleto("VENUS"), c, error, 1e-6, 2440000.5);
    EXPECT_EQ(Lineas(carpeta_.Ruta() / "vsop.aux").size(), 2 * copia.size());
    // Copying is switched off before the last evaluation, and both globals are put back so that
    // they do not carry over into other tests.
    CopiarVsopAux = false;
    VaciarParametros();

    // Uses the lines read after the first copy, not the doubled file now on disk, so the new
    // vsop.olq holds each block once.
    Escribir(carpeta_.Ruta() / "vsop.olq", copia);
    EvaluarVsop("v", t, error, 1e-6, 2440000.5);
    ASSERT_EQ(error, VsopBien);
    for (int i = 1; i <= 6; ++i) EXPECT_DOUBLE_EQ(t[i], c[i]) << i;
}
