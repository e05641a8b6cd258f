#!/usr/bin/perl
# Reads or writes a Palm resource database with Debian's Palm::PDB, for the
# settings database's independent check.
#
#   palm_check.pl read FILE
#       prints the name, the attribute flags, version, type, creator, the
#       lines "appinfo HEX" and "sort HEX" when the file has those blocks,
#       then one line "resource TYPE ID HEX" per resource in file order
#   palm_check.pl write FILE NAME TYPE CREATOR [APPINFO SORT]
#       writes a resource database (resource, backup and bundle flags,
#       version 1) of the lines "TYPE ID HEX" read from standard input, with
#       the application info and sort blocks given in hex
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw ();

Palm::PDB::RegisterPRCHandlers("Palm::Raw", "");
my ($command, $file) = @ARGV;
my $pdb = Palm::PDB->new;
if ($command eq "read") {
    $pdb->Load($file);
    # The module also sets lower-case aliases of some flags; the named ones suffice.
    my @flags = grep { /^[A-Z]/ && $pdb->{attributes}{$_} } sort keys %{$pdb->{attributes}};
    print "name $pdb->{name}\n";
    print "flags @flags\n";
    print "version $pdb->{version}\n";
    print "type $pdb->{type}\n";
    print "creator $pdb->{creator}\n";
    print "appinfo ", unpack("H*", $pdb->{appinfo}), "\n" if defined $pdb->{appinfo};
    print "sort ", unpack("H*", $pdb->{sort}), "\n" if defined $pdb->{sort};
    for my $r (@{$pdb->{resources}}) {
        print "resource $r->{type} $r->{id} ", unpack("H*", $r->{data}), "\n";
    }
} elsif ($command eq "write") {
    my (undef, undef, $name, $type, $creator, $appinfo, $sort) = @ARGV;
    $pdb->{name} = $name;
    $pdb->{attributes}{$_} = 1 for qw(ResDB Backup Bundle);
    $pdb->{version} = 1;
    $pdb->{type} = $type;
    $pdb->{creator} = $creator;
    $pdb->{resources} = [];
    $pdb->{appinfo} = pack("H*", $appinfo) if defined $appinfo;
    $pdb->{sort} = pack("H*", $sort) if defined $sort;
    while (my $line = <STDIN>) {
        my ($rtype, $id, $hex) = split ' ', $line;
        push @{$pdb->{resources}}, {type => $rtype, id => $id, data => pack("H*", $hex // "")};
    }
    bless $pdb, "Palm::Raw";
    $pdb->Write($file);
} else {
    die "usage: palm_check.pl read FILE | write FILE NAME TYPE CREATOR [APPINFO SORT]\n";
}
