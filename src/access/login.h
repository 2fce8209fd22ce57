// Log-in checks: the directory server (LDAP simple bind), the table of web
// users and the table of web groups, with attempt counting and locking, and
// the loading of the user's rights from the group (CargaUSR). The checks are
// methods of the web data module; this header offers their pure helpers.
#pragma once
#include <string>
#include <string_view>

namespace vw {

// A text escaped as an attribute value of a distinguished name.
std::string EscapaDN(std::string_view valor);

// "host", "host:port" or "[v6]:port" split; the port defaults to `defecto`.
// False when the port is not a number from 1 to 65535.
bool PartesServidor(std::string_view srv, int defecto, std::string& host, int& puerto);

// The user's condition with the laboratory-wide one and the publication
// tests: SQL condition of the group and `extra` (with its own leading AND)
// joined and trimmed, a leading "AND " removed, then " GLOBAL='W'" when only
// analyses published for the web may be seen, and " GLOBAL<>'A'" when only
// printed ones may.
std::string CondicionUsuario(std::string_view sqlwhere, std::string_view extra, const std::string& global,
                             bool soloWeb, bool soloImpresos);

}  // namespace vw
