// The checks of a move made by hand: what putting a session or the free text in hand at a
// slot would cost (chains to displace, fixed sessions in the way, rules broken) and, for a
// session that may use any of several rooms, which room it gets.
#pragma once

// Flags of ComprobarAula (the result is flags × 256 + the number of chains listed).
constexpr int kAulaMismoDia = 1;        // the subject already has a session of the group that day
constexpr int kAulaNoCabe = 2;          // off the day, no room, room taken or question cancelled
constexpr int kAulaFija = 4;            // a fixed or moving session stands in the way
constexpr int kAulaMaxHoras = 8;        // the teacher's daily maximum
constexpr int kAulaCorte = 16;          // across a break although it would fit in one band
constexpr int kAulaEdificioProf = 32;   // the teacher changes building
constexpr int kAulaEdificioGrupo = 64;  // the group changes building

// How a several-rooms session gets its room: -1 ask, 0 the user named one, 1 any free one.
// The callers set it to -1 before each explained move, so one answer covers the move.
extern int CualquierAula;

// The check of member s of a chain whose chain start slot is t; bloqueantes (20 entries,
// -1 padded) receives the chains to displace. May choose rooms and indeterminate teachers
// for the chain and may ask the user (ServiciosEdicion.SeleccionarAula).
int ComprobarAula(int s, int t, int* bloqueantes);

// The chains the free text in hand would displace at slot v; 1024 when a fixed or moving
// session is in the way, else the number of chains listed.
int BloqueantesTextoLibre(int v, int* bloqueantes);

// 1 when member s placed from chain start slot t breaks no availability rule, else the
// code of the first broken one: -1/-2/-3 prohibited for group/teacher/room, -7 for the
// line; -10/-11/-12 conditions of group/teacher/room, -13 of the line; -4/-5/-6 not desired.
int CondicionesIncumplidas(int s, int t);
// The same for the free text in hand at slot v (-1..-6).
int CondicionesTextoLibre(int v);
