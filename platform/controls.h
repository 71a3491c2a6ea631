#pragma once
// The components that the forms are made of, one header for them all.
#include "platform/buttons.h"
#include "platform/controlbase.h"

#include "platform/inputs.h"
#include "platform/panels.h"
#include "platform/pictures.h"
#include "platform/timer.h"
#include "platform/views.h"
