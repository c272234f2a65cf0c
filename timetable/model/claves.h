// Code resolution of the subject lines and the connection matrices.
//
// AsignaClav turns the codes of every subject line into indices, fills the work records
// (RepartosAsig), rebuilds the member lists of the 1000 connections and builds each
// connection's matrix: one row per member line (normal connection) or per level
// (flexible connection), one column per unit of the week; the cells of one column are
// taught at the same time, and the extra last row holds each column's group number.
// A rebuilt matrix takes over the previous arrangement of its connection when that
// arrangement still pairs with the new one, so a distribution chosen by hand survives.
#pragma once

#include <cstdint>

#include "timetable/model/modelo.h"

constexpr int kMaxMiembrosConexion = 100;  // subject lines of one connection
constexpr int kMaxNivelConexion = 20;      // highest level of a flexible connection
constexpr int kMaxPorNivel = 20;           // lines laid in one level of a flexible matrix
constexpr int kElementosSesiones = 15;     // element bytes of a work record, 0 included

// Member lines of each connection number; valid after AsignaClav.
extern std::int8_t NumMiembrosConexion[CapConexiones];
// Session ids: ConstruirMatrizConex starts it at -1, Apila goes on from it.
extern std::int32_t ContadorIdSesion;
// A connection whose previous arrangement must not be restored; 29999 normally.
extern int ConexionSinRestaurar;

// True for a connection number that names a connection (1..999). A line whose NCON or
// NCONFLEX is given but outside that range belongs to no connection; the validation of
// the subject lines reports it.
inline bool ConexionValida(int n) { return n >= 1 && n < CapConexiones; }

// Units in the week: the column count of every connection matrix.
inline int UnidadesSemana() { return NumDias * NumHoras * (UsarMediasHoras + 1); }

// Resolves codes, fills the work records and rebuilds the connections. 1 done (or
// nothing to do while ClavesPendientes is clear); 0 stopped, a message was shown.
int AsignaClav();
// Builds (or keeps the previous arrangement of) the matrix of connection c. 1 built;
// 0 no matrix (empty connection, level out of range) or out of memory.
int ConstruirMatrizConex(int c);
// Sets the offsets and the column groups (extra row) of the matrix of c.
void AgruparColumnasConex(int c);
// Makes a cell empty.
void IniciarCeldaConex(TCeldaConex& celda);
// 1 when linea would share a teacher or a room with a line already in that column of
// connection c (lines of one normal connection never clash), else 0.
int ConflictoEnColumna(int c, int linea, int columna);
// Member lines of connection c (at most 100); 0 without a list.
double ContarAsigConexion(int c);
