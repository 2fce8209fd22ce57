// Status letters of a result (AVALOR.STATUS) and what the system reads in
// them: pending (P d D F R r), validated (G H I J V W Y h i v w y), printed
// (H I Y h i y), provisional (J W Y h w y), new since the last print
// (G J V W v w); printing turns a letter into its printed twin.
#pragma once
#include <string_view>

namespace vw {

// The letter of a stored status: its first character after trimming, "P"
// when it is empty.
char EstadoLeido(std::string_view status);
// Printed twin: G -> H, J -> h, V -> I, W -> Y, v -> i, w -> y; any other
// letter stays as it is.
char EstadoImpreso(char estado);

bool EsPendiente(char estado);
bool EsValidado(char estado);
bool EsImpreso(char estado);
bool EsProvisional(char estado);
bool EsNuevo(char estado);

}  // namespace vw
