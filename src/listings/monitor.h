// The state of an analysis from the states of its results (the traffic-light
// letters N, I, C, P and their icons), the monitor table, and the dispatch
// table ENVIOSWEB through which a centre follows its batches date by date
// (ListaEstado shows and tidies it; TDMVORNAWEB::IniEnvios, action GRUPOINI,
// builds it).
#pragma once
#include <string>
#include <string_view>

namespace vw {

class TDMVORNAWEB;

// The state letter from the counts of live results: n in all, p pending
// (P d D F R r), r reported (H I Y i y). N: all pending (or none at all);
// I: all reported; C: none pending; P: some pending.
char LetraEstado(int n, int p, int r);
// The icon of a state letter.
const char* IconoEstado(char letra);

// State letter of an analysis, with its icon in `icono`.
char CalculaEstado(TDMVORNAWEB& dm, int sid, int fecha, std::string& icono);
// The same letter for a number and date given as texts ('N' when either is
// not a whole number: no results are found).
char CalculaEstado2(TDMVORNAWEB& dm, std::string_view sid, std::string_view fecha);
// True when the analysis has at least one pending result.
bool EsPendiente(TDMVORNAWEB& dm, int sid, int fecha);

// Tag "MONITOR": the analyses the search found, with their states, unpaged.
void HazMonitor(TDMVORNAWEB& dm, std::string& html);
// Tag "LISTAESTADO": the rows of the user's group in the dispatch table, one
// per date; confirms the last collection and removes dates wholly collected
// more than a week ago.
void ListaEstado(TDMVORNAWEB& dm, std::string& html);

}  // namespace vw
