// Questions whose "Sí" loses data (deleting records, ...): OR-ed into the
// buttons of Servicios::Mensaje together with mbNo, it makes "No" the answer
// that Enter gives, so a hurried Enter keeps the data. Not a button: a
// services implementation without default buttons ignores it.
#pragma once

inline constexpr int mbNoPorDefecto = 128;
