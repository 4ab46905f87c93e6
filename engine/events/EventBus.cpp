/*
 * Registers the bus's Reset with DM_RESET_STATICS, which drops every listener.
 */
#include "engine/events/EventBus.h"

#include "engine/core/Statics.h"

DM_RESET_STATICS(&engine::EventBus::Reset);
