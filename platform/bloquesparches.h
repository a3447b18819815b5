// The blocks of a patch file (".ptc"), as its writers lay them out.
//
// A block is a header line (a count and a title) followed by patches of six
// lines each. The reader takes the header's count as the number of patches
// that follow: after that many it ends the block and reads the next line as
// the next header, so a count of "999999" reads to the end of the file only
// when fewer patches follow. A writer that does not know its count before it
// writes puts "999999" in its header and, after every 999 999 patches, starts
// a new block with the same header line again: a file of any length then
// reads back whole, the title shown being the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr long long ParchesPorBloque = 999999;

// The largest patch file the viewer reads, in bytes. Every writer keeps its
// files within it: a run whose file would be larger is refused.
inline constexpr std::uintmax_t LimiteArchivoParches = 200000000;

// The bound the writers keep to: LimiteArchivoParches, or what a
// TLimiteParchesDePrueba in scope sets.
std::uintmax_t LimiteArchivoParchesEscritos();

// Lowers the writers' bound while it lives, so that a test reaches it with a
// small file.
class TLimiteParchesDePrueba {
public:
    explicit TLimiteParchesDePrueba(std::uintmax_t bytes);
    ~TLimiteParchesDePrueba();
    TLimiteParchesDePrueba(const TLimiteParchesDePrueba&) = delete;
    TLimiteParchesDePrueba& operator=(const TLimiteParchesDePrueba&) = delete;

private:
    std::uintmax_t anterior_;
};

// The most patches of at most `bytesPorParche` bytes each that a file whose
// header line has `bytesCabecera` bytes (repeated before every block) holds
// within LimiteArchivoParchesEscritos().
long long ParchesDentroDelLimite(long long bytesPorParche, long long bytesCabecera);

// The count the writers put in their headers and after which they start a
// new block: ParchesPorBloque, or what a TBloquesDePrueba in scope sets.
long long ParchesPorBloqueEscritos();

// Lowers the count of every writer's blocks while it lives, so that a test
// sees the files split into blocks without writing a million patches.
class TBloquesDePrueba {
public:
    explicit TBloquesDePrueba(long long parchesPorBloque);
    ~TBloquesDePrueba();
    TBloquesDePrueba(const TBloquesDePrueba&) = delete;
    TBloquesDePrueba& operator=(const TBloquesDePrueba&) = delete;

private:
    long long anterior_;
};

// Puts the header lines into a stream of patch lines: the writer writes
// Cabecera() first, then hands its patch lines (in pieces of any size, lines
// ending in LF or CR LF) to Anadir, which repeats the header line before the
// first line of every patch past a block's count.
class TBloquesParches {
public:
    // The header line: `antes` (a leading blank, say), the count, `titulo`
    // (with its own leading blank when not empty) and CR LF.
    explicit TBloquesParches(std::string_view titulo = {}, std::string_view antes = {});

    const std::string& Cabecera() const { return cabecera_; }

    // Appends `trozo` to `salida`, the header line put in where a block is full.
    void Anadir(std::string& salida, std::string_view trozo);

    // The same, handing each piece to `escribir(std::string_view)`.
    template <class Escribir>
    void Pasar(std::string_view trozo, Escribir&& escribir) {
        while (!trozo.empty()) {
            if (lineas_ == lineasPorBloque_) {
                escribir(std::string_view(cabecera_));
                bytes_ += (long long)cabecera_.size();
                lineas_ = 0;
            }
            const std::size_t hasta = HastaFinDeBloque(trozo);
            escribir(trozo.substr(0, hasta));
            bytes_ += (long long)hasta;
            trozo.remove_prefix(hasta);
        }
    }

    // Lines handed on after the first header, headers not counted.
    long long Lineas() const { return total_; }
    // Bytes of the file so far: the first header (which the writer writes),
    // the repeated ones and the pieces handed on.
    long long Bytes() const { return bytes_; }
    // Whether the file so far passes LimiteArchivoParchesEscritos().
    bool PasaDelLimite() const { return std::uintmax_t(bytes_) > LimiteArchivoParchesEscritos(); }

private:
    // The length of the part of `trozo` that the current block still takes
    // (the lines it takes counted).
    std::size_t HastaFinDeBloque(std::string_view trozo);

    std::string cabecera_;
    long long lineasPorBloque_;
    long long lineas_ = 0;  // lines in the current block
    long long total_ = 0;
    long long bytes_ = 0;
};
