/*
 * Checks the program's address, then connects to the fixed one instead.
 */
#include "net/redirected_connection.h"

#include "net/controller_address.h"

namespace gt {

void RedirectedConnection::setAddress(const std::string& address) {
    parseControllerAddress(address);
    client_.setAddress(address_);
}

}  // namespace gt
