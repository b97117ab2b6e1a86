/*
 * One function-local LoginState, built on the first call, serves every caller of current().
 */
#include "LoginState.h"

LoginState &LoginState::current()
{
    static LoginState state;
    return state;
}
