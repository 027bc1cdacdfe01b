// The registrations of the hall and what lies around it on the road to a table: the hall, the
// room and match lists, the login forms and the QQ page, help, the settings popup, the room
// choice's controller and the broadcast's answer (the table registers the scene the room choice
// opens). Internal to the lobby layer.
#pragma once

class ScreenRegistry;

/// Called by registerLobby, once per registry (tests reset the registry between calls); the
/// controller class is entered into the layout runtime's process-wide registry only once.
void registerHallScreens(ScreenRegistry& registry);
