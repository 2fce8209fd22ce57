// Demo accounts for the log-in and rights checks: locked and deactivated
// users, groups with and without each right, a user with an old digest and
// one who is also in the test directory.
#pragma once
#include <string>

namespace soci {
class session;
}

namespace demo {

// Adds the accounts; returns the lines that make-site prints for them.
std::string CuentasAcceso(soci::session& s, double ahora);

}  // namespace demo
