// A new person typed over a record. The fields of the main window show one
// record and typing changes it; a new person typed over a record whose data
// the user entered and never archived would replace it without a trace. So
// the records edited since they were last archived are remembered, and a name
// typed over such a record is asked about when the name field is left:
// another person gets a record of its own, after the old one, which stays as
// it was.
#pragma once

#include <cstdint>

struct TRegistroNatal;

// The records the user edited in the main window since they were last
// archived: their data are nowhere else.
void AnotarFichaEditada(const TRegistroNatal* r);
void AnotarFichaArchivada(const TRegistroNatal* r);
bool FichaSinGuardar(const TRegistroNatal* r);
// A new list: no record is remembered as edited or shown.
void OlvidarFichasEditadas();
// Typing in the fields changes the current record: the first edit keeps the
// record as it was read (its data, mark, unsaved state and the list's
// "modified" flag); an edit that brings every value back to what was read
// puts all that back, so that a record typed back is no changed record.
// `antes` is the record before this edit was read from the form.
void AntesDeEditarFicha(const TRegistroNatal& r);
void TrasEditarFicha(TRegistroNatal& r, std::int32_t marcaAntes);
// The record as the fields show it now: what a name typed next is compared with.
void RecordarFichaMostrada(const TRegistroNatal& r);
// The user edited the name field (called at each edit; the first one notes
// the record as it was before).
void NombreEditado();
// The name field was left, or Enter, "&Calcular" or a move in the list came:
// when the name now differs from the one the record had and the record holds
// unsaved edits, asks "is this another person?". Yes adds a new record for
// the new name (the fields' data) after the old one, which gets back its
// data; No renames the record; Cancel puts the old name back in the field.
void ConfirmarNombreNuevo();
