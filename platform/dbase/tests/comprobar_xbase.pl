#!/usr/bin/perl
# Reads the tables the engine wrote with Perl's XBase and compares them with esperado.json:
# fields, live rows and memo texts; then walks every tag of each .mdx and checks that it
# gives the expected record numbers, that its keys are in order (raw bytes for character
# keys, the BCD numbers for numeric ones; reversed for descending tags) and that each key
# is the record's value.
use strict;
use warnings;
use XBase;
use XBase::Index;
use JSON::PP;
use Encode qw(encode decode);

my $carpeta = shift or die "uso: $0 carpeta\n";
open my $f, '<:raw', "$carpeta/esperado.json" or die;
my $esperado = JSON::PP->new->utf8->decode(do { local $/; <$f> });
my $fallos = 0;
sub falla { print join(' ', @_), "\n"; $fallos++; }

# dBase IV numeric key: exponent byte 0x34 + digits before the point, then the count of
# digits << 2 with the sign in bit 7, then the digits in BCD.
sub bcd {
    my ($k) = @_;
    my @b = unpack 'C*', $k;
    my $exp = $b[0] - 0x34;
    my $n = ($b[1] & 0x7F) >> 2;
    my $dig = '';
    for my $i (0 .. $n - 1) {
        my $byte = $b[2 + int($i / 2)];
        $dig .= ($i % 2 == 0) ? ($byte >> 4) : ($byte & 15);
    }
    return 0 if $dig eq '';
    my $v = ("0.$dig") * (10 ** $exp);
    return ($b[1] & 0x80) ? -$v : $v;
}

for my $t (@$esperado) {
    my $nombre = $t->{tabla};
    my $dbf = XBase->new("$carpeta/$nombre.dbf") or do { falla($nombre, XBase->errstr); next };
    my @nombres = $dbf->field_names;
    my @tipos = $dbf->field_types;
    my @largos = $dbf->field_lengths;
    my @decs = $dbf->field_decimals;
    my @campos = map { [$nombres[$_], $tipos[$_], $largos[$_], $decs[$_] || 0] } 0 .. $#nombres;
    my $bien = @campos == @{$t->{campos}};
    for my $i (0 .. $#campos) {
        my $e = $t->{campos}[$i] or last;
        $bien &&= join('|', @{$campos[$i]}) eq join('|', @$e);
    }
    falla($nombre, 'campos', map({ join(',', @$_) } @campos)) unless $bien;

    my %fila;    # record number -> values
    for my $r (0 .. $dbf->last_record) {
        my ($borrado, @v) = $dbf->get_record($r);
        next if $borrado;
        $fila{$r + 1} = \@v;
    }
    my @vivos = sort { $a <=> $b } keys %fila;
    falla($nombre, 'filas', scalar @vivos, '!=', scalar @{$t->{filas}}) if @vivos != @{$t->{filas}};
    for my $e (@{$t->{filas}}) {
        my ($recno, @quiero) = @$e;
        my $v = $fila{$recno} or do { falla($nombre, "falta el registro $recno"); last };
        for my $i (0 .. $#quiero) {
            my ($tipo, $a, $b) = ($tipos[$i], $v->[$i], $quiero[$i]);
            my $igual;
            if ($tipo eq 'N' || $tipo eq 'F') {
                $igual = (!defined $b && (!defined $a || $a eq '')) || (defined $a && defined $b && $a == $b);
            } elsif ($tipo eq 'L') {
                $igual = (!defined $b && !defined $a) || (defined $a && defined $b && ($a ? 1 : 0) == ($b ? 1 : 0));
            } else {
                $a = '' unless defined $a;
                $a =~ s/[ \0]+$// if $tipo eq 'C';
                $igual = decode('cp1252', $a) eq (defined $b ? $b : '');
            }
            unless ($igual) {
                falla($nombre, "registro $recno campo $nombres[$i]:", defined $a ? $a : 'undef', '!=',
                      defined $b ? encode('utf8', "$b") : 'undef');
                last;
            }
        }
    }

    my $indices = $t->{indices};
    next unless %$indices;
    for my $tag (sort keys %$indices) {
        my $idx = XBase::Index->new("$carpeta/$nombre.mdx", 'tag' => $tag)
            or do { falla($nombre, $tag, XBase::Index->errstr); next };
        my $desc = ($idx->{active}{key_format_1} & 0x08) ? 1 : 0;
        my $tipo = $idx->{active}{key_type_1};
        my $expr = $tag;
        $idx->prepare_select;
        my (@recnos, $anterior);
        while (my ($key, $val) = $idx->fetch) {
            push @recnos, $val;
            my $valor = $tipo eq 'N' ? bcd($key) : $key;
            if (defined $anterior) {
                my $c = $tipo eq 'N' ? ($anterior <=> $valor) : ($anterior cmp $valor);
                $c = -$c if $desc;
                if ($c > 0) { falla($nombre, $tag, "claves fuera de orden en el registro $val"); last }
            }
            $anterior = $valor;
            # The key is the record's value (numbers), or its fields' bytes (texts).
            my $v = $fila{$val} or do { falla($nombre, $tag, "registro $val no vivo"); last };
            my ($i) = grep { $nombres[$_] eq $tag } 0 .. $#nombres;
            next unless defined $i;    # an expression tag
            if ($tipo eq 'N') {
                my $n = (defined $v->[$i] && $v->[$i] ne '') ? $v->[$i] : 0;
                if (abs($n - $valor) > 1e-9) { falla($nombre, $tag, "clave $valor del registro $val: $n"); last }
            } else {
                (my $k = $key) =~ s/ +$//;
                (my $c = defined $v->[$i] ? $v->[$i] : '') =~ s/ +$//;
                if ($k ne $c) { falla($nombre, $tag, "clave '$k' del registro $val: '$c'"); last }
            }
        }
        my $quiero = $indices->{$tag};
        if (join(',', @recnos) ne join(',', @$quiero)) {
            falla($nombre, $tag, 'orden:', scalar @recnos, 'registros, esperados', scalar @$quiero,
                  'primeros', join(',', @recnos[0 .. ($#recnos < 5 ? $#recnos : 5)]));
        }
    }
}
print "XBase: ", scalar @$esperado, " tablas, ", ($fallos ? "$fallos fallos" : "bien"), "\n";
exit($fallos ? 1 : 0);
