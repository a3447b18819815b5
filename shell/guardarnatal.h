// Before the program ends: the question about natal data that were edited
// and not saved.
#pragma once

// True when the program may end: at once when nothing was edited or in the
// students mode; otherwise the user is asked whether to save (Yes reviews the
// list in the browser and archives the records added, edited or marked; No
// leaves without saving, Cancel stays).
// Yes answers false when the data could not be archived, so nothing is lost.
bool ConfirmarGuardarDatos();
